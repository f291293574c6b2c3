// What the windows should show, from the game's own definitions and rules: plays the main window
// on the headless runtime and prints every control of every window it opens, so that the Wine
// window tests compare the real windows with the definitions instead of a copy of them.
//
//   expected_windows STEP...
//
// Steps, each one player action on the main window:
//   tab:INDEX              picks a page of SSTab1
//   click:NAME             presses a button (one that cannot be pressed is refused: printed)
//   choose:NAME:INDEX      picks an entry of a combo box
//   type:NAME:TEXT         types TEXT into an editable combo box
//   typefile:NAME:FILE     the same with the text in FILE (UTF-8, any length)
//   clicks:NAME:COUNT      presses a button COUNT times
//   wait:MS                lets MS milliseconds of the clock pass
//
// Prints "form" and "control" lines of frm_Main at the start ("step 0 start") and after each
// step ("step N STEP"); a window opened modally is printed when it opens and, for the version
// window, once more when its growth has ended, then closed by its close box. Every message box
// is printed with the main window's state while it is up ("message" line), then answered.
//
//   form name=frm_Main x=.. y=.. w=.. h=.. text="..."                (client area, twips)
//   control form=.. name=.. kind=.. x=.. y=.. w=.. h=.. enabled=1 shown=1 [value=.. max=..]
//           [selected=.. editable=..] [tab=..] text="..."            (x, y: in the client area)
//   message style=Plain|Exclamation|Critical text="..."
//
//   expected_windows --bad-amplification-texts DIR
//
// writes each text of the bad-amplification table that the other back ends' tests use to
// DIR/NAME.txt and prints "NAME by_keys" (1 where keys can give exactly that text) for each.

#include "app/frm_Main.h"
#include "platform/headless/headless_runtime.h"
#include "tests/support/bad_amplification_texts.h"
#include "tests/win32/quoted.h"

#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tappaloo;
using platform::Control;
using platform::ControlKind;
using platform::Form;

using win32_testing::quoted;

long twips(float value)
{
    return static_cast<long>(value < 0 ? value - 0.5f : value + 0.5f);
}

void print(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
}

std::string field(const char* name, long value)
{
    return std::string(" ") + name + "=" + std::to_string(value);
}

void print_form(const Form& form)
{
    print("form name=" + form.name() + field("x", twips(form.left())) + field("y", twips(form.top()))
          + field("w", twips(form.width())) + field("h", twips(form.height())) + field("outer_w", twips(form.outer_width()))
          + field("outer_h", twips(form.outer_height())) + " text=" + quoted(form.caption()) + "\n");
    for (const Control* control : form.controls()) {
        std::string line = "control form=" + form.name() + " name=" + control->name() + " kind="
            + std::string(platform::kind_name(control->kind())) + field("x", twips(control->left_in_form()))
            + field("y", twips(control->top_in_form())) + field("w", twips(control->width()))
            + field("h", twips(control->height())) + field("enabled", control->is_enabled_in_chain() ? 1 : 0)
            + field("shown", control->is_shown() ? 1 : 0);
        std::string text = control->caption();
        if (const auto* bar = dynamic_cast<const platform::ProgressBar*>(control)) {
            line += field("value", twips(bar->value())) + field("max", twips(bar->max()));
        } else if (const auto* combo = dynamic_cast<const platform::ComboBox*>(control)) {
            line += field("selected", combo->list_index());
            line += field("editable", combo->style() == platform::ComboStyle::Editable ? 1 : 0);
            text = combo->text();
        } else if (const auto* tabs = dynamic_cast<const platform::TabControl*>(control)) {
            line += field("tab", tabs->current());
        } else if (const auto* label = dynamic_cast<const platform::Label*>(control)) {
            platform::Alignment alignment = label->alignment();
            line += std::string(" align=")
                + (alignment == platform::Alignment::Centre ? "centre" : alignment == platform::Alignment::Right ? "right"
                                                                                                                 : "left");
        }
        print(line + " text=" + quoted(text) + "\n");
    }
}

std::string_view style_name(platform::MessageStyle style)
{
    switch (style) {
    case platform::MessageStyle::Plain: return "Plain";
    case platform::MessageStyle::Exclamation: return "Exclamation";
    case platform::MessageStyle::Critical: return "Critical";
    }
    return "?";
}

std::vector<std::string> split(const std::string& step)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // The last part of a type step is the text and may hold colons itself.
    for (size_t colon; parts.size() < 2 && (colon = step.find(':', start)) != std::string::npos; start = colon + 1)
        parts.push_back(step.substr(start, colon - start));
    parts.push_back(step.substr(start));
    return parts;
}

int usage(const char* problem)
{
    std::fprintf(stderr, "expected_windows: %s\nusage: expected_windows [tab:N | click:NAME | clicks:NAME:N | "
                         "choose:NAME:N | type:NAME:TEXT | typefile:NAME:FILE | wait:MS]...\n",
                 problem);
    return 2;
}

} // namespace

int write_bad_texts(const std::string& dir)
{
    for (const auto& row : testing_support::bad_amplification_texts()) {
        std::ofstream file(dir + "/" + row.name + ".txt", std::ios::binary);
        file << row.text;
        if (!file)
            return usage(("cannot write to " + dir).c_str());
        print(row.name + (row.by_keys ? " 1\n" : " 0\n"));
    }
    return 0;
}

std::string read_text_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "expected_windows: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

int main(int argc, char** argv)
{
#ifdef _WIN32
    // Lines end in \n alone, for the shell tests that read them.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (argc == 3 && std::string_view(argv[1]) == "--bad-amplification-texts")
        return write_bad_texts(argv[2]);
    platform::headless::HeadlessRuntime runtime;
    app::frm_Main main_window(runtime);

    runtime.on_message = [&](const platform::headless::Message& message) {
        print("message style=" + std::string(style_name(message.style)) + " text=" + quoted(message.text) + "\n");
        print_form(main_window);
    };
    runtime.on_modal = [&](Form& form) {
        print_form(form);
        // The version window grows on its timer: its last place too, once the growth is over.
        if (auto* timer = dynamic_cast<platform::Timer*>(form.find("Timer1")); timer && timer->interval() > 0) {
            for (int i = 0; i < 1000 && form.loaded() && timer->interval() > 0; ++i) {
                float before_w = form.outer_width(), before_h = form.outer_height();
                runtime.advance(timer->interval());
                if (form.outer_width() == before_w && form.outer_height() == before_h)
                    break;
            }
            print("grown\n");
            print_form(form);
        }
    };

    runtime.run(main_window);
    print("step 0 start\n");
    print_form(main_window);

    for (int i = 1; i < argc; ++i) {
        std::string step = argv[i];
        auto parts = split(step);
        auto control = [&](const std::string& name) -> Control& {
            Control* found = main_window.find(name);
            if (!found) {
                std::fprintf(stderr, "expected_windows: no control %s\n", name.c_str());
                std::exit(2);
            }
            return *found;
        };
        bool done = true;
        if (parts[0] == "tab" && parts.size() == 2) {
            done = runtime.select_tab(main_window.SSTab1, std::stoi(parts[1]));
        } else if (parts[0] == "click" && parts.size() == 2) {
            auto* button = dynamic_cast<platform::CommandButton*>(&control(parts[1]));
            if (!button)
                return usage("not a button");
            done = runtime.click(*button);
        } else if (parts[0] == "clicks" && parts.size() == 3) {
            auto* button = dynamic_cast<platform::CommandButton*>(&control(parts[1]));
            if (!button)
                return usage("not a button");
            for (int n = std::stoi(parts[2]); n > 0; --n)
                done = runtime.click(*button) && done;
        } else if (parts[0] == "choose" && parts.size() == 3) {
            auto* combo = dynamic_cast<platform::ComboBox*>(&control(parts[1]));
            if (!combo)
                return usage("not a combo box");
            done = runtime.choose(*combo, std::stoi(parts[2]));
        } else if (parts[0] == "type" && parts.size() == 3) {
            auto* combo = dynamic_cast<platform::ComboBox*>(&control(parts[1]));
            if (!combo)
                return usage("not a combo box");
            done = runtime.type(*combo, parts[2]);
        } else if (parts[0] == "typefile" && parts.size() == 3) {
            auto* combo = dynamic_cast<platform::ComboBox*>(&control(parts[1]));
            if (!combo)
                return usage("not a combo box");
            done = runtime.type(*combo, read_text_file(parts[2]));
        } else if (parts[0] == "wait" && parts.size() == 2) {
            runtime.advance(std::stoll(parts[1]));
        } else {
            return usage(("unknown step " + step).c_str());
        }
        print("step " + std::to_string(i) + " " + step + (done ? "" : " refused") + "\n");
        print_form(main_window);
        if (runtime.ended()) {
            print("ended\n");
            break;
        }
    }
    return 0;
}
