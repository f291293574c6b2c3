// What the scripts need to know of the program's windows, from the windows' own definitions:
// their captions and client sizes, the texts of the record messages, and where each control's
// middle is, in pixels at 96 dpi from the corner of its window's client area (and each tab of a
// tab control, the tabs sharing its row alike). The build runs this on the build machine and
// writes what it prints to window_facts.txt in the build folder; the Linux and the Wine scripts
// read that file with facts_load (tests/support/shell_lib.sh). Played on the headless runtime;
// one fact a line:
//
//   main_caption=Tappaloo!  - Version 1.10
//   box_caption=Tappaloo
//   record_prefix=...
//   frm_Ver.caption=...
//   frm_Main.client=542 309
//   frm_Main.cmb_Close=489 285
//   frm_Main.SSTab1.tab1=325 10

#include "app/frm_Main.h"
#include "platform/headless/headless_runtime.h"
#include "resources/count_attack_texts.h"
#include "resources/texts.h"
#include "resources/time_attack_texts.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

using namespace tappaloo;

void print(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

std::string pixels(float x_twips, float y_twips)
{
    return std::to_string(std::lround(x_twips / 15)) + " " + std::to_string(std::lround(y_twips / 15));
}

void print_form(const platform::Form& form)
{
    print(form.name() + ".caption=" + form.caption());
    print(form.name() + ".client=" + pixels(form.client_width(), form.client_height()));
    for (const platform::Control* control : form.controls()) {
        if (control->kind() == platform::ControlKind::Timer || control->kind() == platform::ControlKind::TabPage)
            continue;
        const std::string name = form.name() + "." + control->name();
        print(name + "=" + pixels(control->left_in_form() + control->width() / 2, control->top_in_form() + control->height() / 2));
        if (control->kind() != platform::ControlKind::TabControl)
            continue;
        const auto& tabs = static_cast<const platform::TabControl&>(*control);
        for (int tab = 0; tab < tabs.page_count(); ++tab) {
            const float share = tabs.width() / static_cast<float>(tabs.page_count());
            print(name + ".tab" + std::to_string(tab) + "="
                  + pixels(tabs.left_in_form() + share * (static_cast<float>(tab) + 0.5F),
                           tabs.top_in_form() + platform::TabControl::tab_row_height / 2));
        }
    }
}

} // namespace

int main()
{
    platform::headless::HeadlessRuntime runtime;
    app::frm_Main main_window(runtime);
    runtime.on_modal = [&](platform::Form& form) {
        print_form(form);
        runtime.close_box(form);
    };
    runtime.run(main_window);
    print("main_caption=" + main_window.caption());
    print("box_caption=" + std::string(platform::Runtime::application_title));
    // A record message: the prefix, the time or the clicks, the suffix.
    print("record_prefix=" + std::string(texts::record_prefix));
    print("time_record_suffix=" + std::string(texts::time_attack::record_suffix));
    print("count_record_suffix=" + std::string(texts::count_attack::record_suffix));
    print_form(main_window);
    runtime.click(main_window.cmb_Ver);
    runtime.click(main_window.time_page.cmb_exp_Time);
    return 0;
}
