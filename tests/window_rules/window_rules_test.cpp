// The windows' rules, once for every back end: each back end's binary instantiates these tests
// with its own probe (Qt on the offscreen platform, Win32 in-process under Wine), and the real
// windows are held against the windows' definitions and against the game's rules played on the
// headless runtime. Places are twips ÷ 15 pixels at 96 dpi (twips × dpi ÷ 1440 at another),
// within a pixel; a label whose text needs more room than its definition gives may grow past
// it, within bounds, but never into a neighbour or its frame's border.

#include "tests/window_rules/window_probe.h"

#include "app/frm_Main.h"
#include "platform/headless/headless_runtime.h"
#include "resources/texts.h"
#include "resources/time_attack_texts.h"
#include "tests/support/bad_amplification_texts.h"
#include "tests/support/named_rows.h"
#include "windows/frm_Exp.h"
#include "windows/frm_Ver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tappaloo::window_testing {
namespace {

using namespace platform;

// The kinds drawn by a window or widget of their own, whose places and states are read back.
bool held(ControlKind kind)
{
    switch (kind) {
    case ControlKind::CommandButton:
    case ControlKind::Frame:
    case ControlKind::Label:
    case ControlKind::Image:
    case ControlKind::ComboBox:
    case ControlKind::ProgressBar:
    case ControlKind::TabControl: return true;
    default: return false;
    }
}

// A definition's place in pixels at a dpi, unrounded.
struct Expected {
    double x, y, w, h;
};

Expected expected_place(const Control& control, unsigned dpi)
{
    double scale = dpi / 1440.0;
    return { control.left_in_form() * scale, control.top_in_form() * scale, control.width() * scale,
             control.height() * scale };
}

std::string describe(const Pixels& at)
{
    return std::to_string(at.x) + "," + std::to_string(at.y) + " size " + std::to_string(at.w) + "x" + std::to_string(at.h);
}

std::string describe(const Expected& at)
{
    std::ostringstream out;
    out.precision(1);
    out << std::fixed << at.x << "," << at.y << " size " << at.w << "x" << at.h;
    return out.str();
}

// The characters of a UTF-8 text: every byte but the continuation bytes.
int characters(const std::string& text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The frames of the form that are shown, with the place each has.
std::vector<std::pair<const Control*, Expected>> frames_of(const Form& form, unsigned dpi)
{
    std::vector<std::pair<const Control*, Expected>> frames;
    for (const Control* control : form.controls()) {
        if (control->kind() == ControlKind::Frame && control->is_shown())
            frames.emplace_back(control, expected_place(*control, dpi));
    }
    return frames;
}

bool inside(const Expected& point_of, const Expected& frame)
{
    return point_of.x >= frame.x && point_of.x < frame.x + frame.w && point_of.y >= frame.y && point_of.y < frame.y + frame.h;
}

// Whether a label narrower than its definition ends at the inside of the border lines (2 px in
// from each edge) of the frame it lies in, on a side where its definition's place crosses them,
// and keeps its place on the other side.
bool within_frame(const Pixels& a, const Expected& e, const std::vector<std::pair<const Control*, Expected>>& frames)
{
    for (const auto& [frame, f] : frames) {
        if (!inside(e, f))
            continue;
        double inner_left = f.x + 2, inner_right = f.x + f.w - 2;
        bool left_kept = std::abs(a.x - e.x) <= 1 || (e.x < inner_left && std::abs(a.x - inner_left) <= 1);
        bool right_kept = std::abs(a.x + a.w - (e.x + e.w)) <= 1 || (e.x + e.w > inner_right && std::abs(a.x + a.w - inner_right) <= 1);
        if (left_kept && right_kept)
            return true;
    }
    return false;
}

// Whether a real window stands at its control's place within a pixel. A label is never clipped:
// where the stand-in face needs more room than the definition gives its text, it grows, to the
// right when left-aligned, both ways when centred, to the left when right-aligned, by at most
// 2 px per character at 96 dpi (the stand-ins' advances exceed MS PGothic's at 9 pt by less),
// and where its place reaches into its frame's border lines it ends at their inside.
bool fits(const Control& control, const Pixels& a, const Expected& e, unsigned dpi,
          const std::vector<std::pair<const Control*, Expected>>& frames)
{
    if (std::abs(a.y - e.y) > 1 || std::abs(a.h - e.h) > 1)
        return false;
    if (const auto* label = dynamic_cast<const Label*>(&control)) {
        if (a.w < e.w - 1)
            return within_frame(a, e, frames);
        if (a.w > e.w + 1) {
            if (a.w - e.w > 2.0 * dpi / 96 * characters(label->caption()) + 1)
                return false;
            switch (label->alignment()) {
            case Alignment::Right: return std::abs(a.x + a.w - (e.x + e.w)) <= 1;
            case Alignment::Centre: return std::abs(a.x + a.w / 2.0 - (e.x + e.w / 2)) <= 1;
            case Alignment::Left: return std::abs(a.x - e.x) <= 1;
            }
        }
    }
    if (control.kind() == ControlKind::Image)
        return std::abs(a.x - e.x) <= 1;
    return std::abs(a.x - e.x) <= 1 && std::abs(a.w - e.w) <= 1;
}

// What a check holds of a window.
enum Held : unsigned {
    Places = 1,
    States = 2, // shown and enabled
    Texts = 4,  // texts, bars, the chosen entries, the page in front and the tabs' captions
    Everything = Places | States | Texts,
};

// Holds the real window of form against the controls of expected (the same form, or the same
// window played on the headless runtime): each control's place, its state and what it shows.
void expect_window_as(WindowProbe& probe, const Form& form, const Form& expected, unsigned held_parts = Everything)
{
    unsigned dpi = probe.dpi(form);
    auto frames = frames_of(expected, dpi);
    for (const Control* want : expected.controls()) {
        if (!held(want->kind()))
            continue;
        const Control* real = form.find(want->name());
        SCOPED_TRACE(form.name() + "." + want->name());
        ASSERT_NE(real, nullptr);
        ASSERT_TRUE(probe.has_widget(*real)) << "drawn by no window of its own";
        if (held_parts & Places) {
            Pixels at = probe.place(*real);
            Expected e = expected_place(*want, dpi);
            EXPECT_TRUE(fits(*want, at, e, dpi, frames))
                << "at " << describe(at) << ", not within 1 px of " << describe(e) << " (" << dpi << " dpi)";
        }
        if (held_parts & States) {
            EXPECT_EQ(probe.visible(*real), want->is_shown()) << "visible";
            EXPECT_EQ(probe.enabled(*real), want->is_enabled_in_chain()) << "enabled";
        }
        if (!(held_parts & Texts))
            continue;
        if (const auto* combo = dynamic_cast<const ComboBox*>(want)) {
            EXPECT_EQ(probe.text(*real), combo->text());
            // A typed text picks no entry of an editable field's list, even where it equals one.
            if (combo->style() != ComboStyle::Editable) {
                EXPECT_EQ(probe.chosen_entry(static_cast<const ComboBox&>(*real)), combo->list_index());
            }
        } else if (const auto* bar = dynamic_cast<const ProgressBar*>(want)) {
            EXPECT_EQ(probe.bar_value(static_cast<const ProgressBar&>(*real)), std::lround(bar->value()));
            EXPECT_EQ(probe.bar_maximum(static_cast<const ProgressBar&>(*real)), std::lround(bar->max()));
        } else if (const auto* tabs = dynamic_cast<const TabControl*>(want)) {
            const auto& real_tabs = static_cast<const TabControl&>(*real);
            EXPECT_EQ(probe.tab_in_front(real_tabs), tabs->current());
            std::vector<std::string> captions;
            for (int i = 0; i < tabs->page_count(); ++i)
                captions.push_back(tabs->page(i).caption());
            EXPECT_EQ(probe.tab_captions(real_tabs), captions);
        } else if (want->kind() != ControlKind::Image) {
            EXPECT_EQ(probe.text(*real), want->caption());
        }
    }
}

// The client area of the form's window: its twips at the window's dpi, within a pixel.
void expect_client_size(WindowProbe& probe, const Form& form)
{
    double scale = probe.dpi(form) / 1440.0;
    Pixels area = probe.client_area(form);
    EXPECT_LE(std::abs(area.w - form.client_width() * scale), 1.0) << form.name() << " client width " << area.w;
    EXPECT_LE(std::abs(area.h - form.client_height() * scale), 1.0) << form.name() << " client height " << area.h;
}

// The container a control is placed in: the frame or tab control around it.
const Control* container_of(const Control& control)
{
    const Control* container = control.parent();
    while (container && container->kind() == ControlKind::TabPage)
        container = container->parent();
    return container;
}

// Holds the labels of the form's window against their frames and neighbours: a label lies
// inside the border lines of the frame it lies in (2 px in from each side), even where its
// definition's place reaches into them; what a label grew by keeps a pixel clear of every other
// shown window of its container that lies beside its place in its rows, on the side it grew to
// (what the definition itself places next to another window is the definition's).
void expect_labels_clear(WindowProbe& probe, const Form& form)
{
    unsigned dpi = probe.dpi(form);
    auto frames = frames_of(form, dpi);
    for (const Control* control : form.controls()) {
        const auto* label = dynamic_cast<const Label*>(control);
        if (!label || !label->is_shown() || label->caption().empty())
            continue;
        SCOPED_TRACE(form.name() + "." + label->name() + " \"" + label->caption() + "\"");
        Pixels a = probe.place(*label);
        Expected e = expected_place(*label, dpi);
        for (const auto& [frame, f] : frames) {
            if (inside(e, f)) {
                EXPECT_TRUE(a.x >= f.x + 2 && a.x + a.w <= f.x + f.w - 2)
                    << "at " << describe(a) << ", on the border of " << frame->name() << " at " << describe(f);
            }
        }
        auto hold = [&](int left, int right, int side) {
            if (left >= right)
                return;
            for (const Control* other : form.controls()) {
                if (other == label || !held(other->kind()) || !other->is_shown() || container_of(*other) != container_of(*label))
                    continue;
                Pixels k = probe.place(*other);
                if (k.w <= 0 || k.h <= 0)
                    continue;
                // A window counts where it lies beside the place on the side the part is on.
                if (side > 0 && !(k.x > e.x && k.x + k.w > e.x + e.w))
                    continue;
                if (side < 0 && !(k.x + k.w < e.x + e.w && k.x < e.x))
                    continue;
                bool touches = left - 1 < k.x + k.w && k.x < right + 1 && a.y < k.y + k.h && k.y < a.y + a.h;
                EXPECT_FALSE(touches) << "grown to " << left << ".." << right << ", touching " << other->name() << " at "
                                      << describe(k);
            }
        };
        hold(a.x, static_cast<int>(std::lround(e.x)), -1);
        hold(static_cast<int>(std::lround(e.x + e.w)), a.x + a.w, 1);
    }
}

// The back end a binary tests, named as its tests are.
struct BackEnd : testing_support::NamedRow {};

// The main window on the back end, loaded and shown as at start-up.
class WindowFixture : public testing::Test {
protected:
    void SetUp() override { probe.start(main); }

    std::unique_ptr<WindowProbe> made = make_probe();
    WindowProbe& probe = *made;
    app::frm_Main main { probe.runtime() };

    // The page in front, by a real click on its tab.
    void to_page(int page)
    {
        probe.click_tab(main.SSTab1, page);
        ASSERT_EQ(main.SSTab1.current(), page);
    }
    // Clicks the opener for real and runs during while the window it opens is up; during must
    // close it. Returns whether it opened.
    bool open(const Control& opener, const std::function<void(Form&)>& during)
    {
        bool opened = false;
        probe.when_open([&](Opened& open) {
            opened = open.form != nullptr;
            if (!open.form) {
                ADD_FAILURE() << "a message box came up: " << open.text;
                return;
            }
            during(*open.form);
        });
        probe.click(opener);
        return opened;
    }
    // A real click on the only button of a small window, which closes it.
    void close_with_its_button(Form& form)
    {
        probe.click(form.get<CommandButton>("Command1"));
        EXPECT_FALSE(form.loaded());
    }
};

class WindowRules : public WindowFixture, public testing::WithParamInterface<BackEnd> {};

TEST_P(WindowRules, every_control_of_both_pages_sits_at_its_twips_and_the_client_area_is_the_forms)
{
    expect_client_size(probe, main);
    for (int page : { 0, 1 }) {
        SCOPED_TRACE("page " + std::to_string(page));
        to_page(page);
        expect_window_as(probe, main, main, Places);
    }
}

TEST_P(WindowRules, every_control_shows_its_caption_and_is_shown_and_enabled_as_defined)
{
    for (int page : { 0, 1 }) {
        SCOPED_TRACE("page " + std::to_string(page));
        to_page(page);
        expect_window_as(probe, main, main, States | Texts);
    }
}

TEST_P(WindowRules, labels_stay_clear_of_their_neighbours_and_inside_their_frames)
{
    for (int page : { 0, 1 }) {
        SCOPED_TRACE("page " + std::to_string(page));
        to_page(page);
        expect_labels_clear(probe, main);
    }
}

// Every button the player cannot use (disabled itself, in a disabled frame, on the page behind)
// takes no click; the Version button, disabled under the focus it opens with, takes neither
// Return nor Space; and a locked list takes no pick.
TEST_P(WindowRules, a_disabled_control_refuses_the_mouse_and_the_keys)
{
    std::map<std::string, int> refused_presses;
    for (Control* control : main.controls()) {
        if (auto* button = dynamic_cast<CommandButton*>(control)) {
            button->on_click = [&refused_presses, button] {
                if (!button->is_shown() || !button->is_enabled_in_chain())
                    ++refused_presses[button->name()];
            };
        }
    }
    ASSERT_EQ(probe.focused(main), "cmb_Ver");
    main.cmb_Ver.set_enabled(false);
    for (Key key : { Key::Return, Key::Space })
        probe.key(main, key);
    probe.settle();
    probe.click(main.cmb_Ver);
    int disabled = 0;
    for (int page : { 0, 1 }) {
        to_page(page);
        for (Control* control : main.controls()) {
            auto* button = dynamic_cast<CommandButton*>(control);
            if (button && button->is_shown() && !button->is_enabled_in_chain()) {
                ++disabled;
                probe.click(*button);
            }
        }
    }
    EXPECT_GE(disabled, 2) << "the Version button and a button of a page at least";
    EXPECT_EQ(refused_presses, (std::map<std::string, int> {}));

    // The time attack's target, locked with the settings toggle, takes no pick.
    to_page(0);
    main.time_page.Command7.on_click = [this] { main.time_page.Command7_Click(); };
    probe.pick(main.time_page.Combo6, 1);
    probe.click(main.time_page.Command7);
    ASSERT_FALSE(main.time_page.Combo6.is_enabled_in_chain());
    int chosen = main.time_page.Combo6.list_index();
    probe.pick(main.time_page.Combo6, 3);
    EXPECT_EQ(main.time_page.Combo6.list_index(), chosen);
    EXPECT_EQ(probe.chosen_entry(main.time_page.Combo6), chosen);
}

TEST_P(WindowRules, return_and_space_press_the_focused_button_and_escape_does_nothing)
{
    ASSERT_EQ(probe.focused(main), "cmb_Ver") << "the window opens with the focus on Version";
    int presses = 0;
    main.cmb_Ver.on_click = [&] { ++presses; };
    probe.key(main, Key::Return);
    EXPECT_EQ(presses, 1);
    probe.key(main, Key::Space);
    // Space presses on release, once the release is known not to be the key's auto-repeat.
    EXPECT_TRUE(probe.settle_until([&] { return presses == 2; }));
    probe.key(main, Key::Escape);
    probe.settle();
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(main.loaded());
}

TEST_P(WindowRules, tab_moves_the_focus_in_the_windows_order)
{
    const auto& order = main.focus_order();
    auto usable = [](const Control* c) { return c->is_shown() && c->is_enabled_in_chain() && c->takes_focus(); };
    auto at = std::find(order.begin(), order.end(), main.focused());
    ASSERT_NE(at, order.end());
    for (int press = 0; press < 4; ++press) {
        do {
            if (++at == order.end())
                at = order.begin();
        } while (!usable(*at));
        probe.key(main, Key::Tab);
        EXPECT_EQ(probe.focused(main), (*at)->name()) << "after " << press + 1 << " Tab presses";
        EXPECT_EQ(main.focused(), *at);
    }
}

// The version window opens small at its fixed place and grows on its timer, step by step, to
// the first steps past its limits; the window follows its form at every step.
TEST_P(WindowRules, the_version_window_grows_on_its_timer_to_just_past_its_limits_at_its_fixed_place)
{
    bool opened = open(main.cmb_Ver, [&](Form& form) {
        ASSERT_EQ(form.name(), "frm_Ver");
        expect_window_as(probe, form, form);
        std::set<std::pair<int, int>> sizes;
        for (int tick = 0; tick < 200; ++tick) {
            Pixels area = probe.client_area(form);
            sizes.emplace(area.w, area.h);
            EXPECT_EQ(area.x, std::lround(form.left() / 15)) << "the client area's left at tick " << tick;
            EXPECT_EQ(area.y, std::lround(form.top() / 15)) << "the client area's top at tick " << tick;
            expect_client_size(probe, form);
            auto* timer = dynamic_cast<Timer*>(form.find("Timer1"));
            if (!timer || timer->interval() == 0)
                break;
            probe.pass_time(timer->interval());
        }
        EXPECT_GE(sizes.size(), 2u) << "seen growing";
        EXPECT_GT(form.outer_width(), windows::frm_Ver::width_limit);
        EXPECT_LE(form.outer_width(), windows::frm_Ver::width_limit + 100 + 15);
        EXPECT_GT(form.outer_height(), windows::frm_Ver::height_limit);
        EXPECT_LE(form.outer_height(), windows::frm_Ver::height_limit + 100 + 15);
        EXPECT_EQ(probe.client_area(form).x, 2595 / 15);
        EXPECT_EQ(probe.client_area(form).y, 2955 / 15);
        expect_window_as(probe, form, form);
        expect_labels_clear(probe, form);
        close_with_its_button(form);
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(main.loaded());
}

struct ExplanationCase : testing_support::NamedRow {
    int page;
    std::string shown_panel;
    std::string hidden_panel;
};

class ExplanationRules : public WindowFixture,
                         public testing::WithParamInterface<std::tuple<BackEnd, ExplanationCase>> {};

TEST_P(ExplanationRules, the_explanation_window_shows_the_panel_of_its_page_at_its_places)
{
    const ExplanationCase& row = std::get<1>(GetParam());
    to_page(row.page);
    const Control& opener = row.page == 0 ? static_cast<const Control&>(main.time_page.cmb_exp_Time)
                                          : static_cast<const Control&>(main.count_page.cmb_exp_Count);
    bool opened = open(opener, [&](Form& form) {
        ASSERT_EQ(form.name(), "frm_Exp");
        expect_client_size(probe, form);
        EXPECT_TRUE(probe.visible(*form.find(row.shown_panel)));
        EXPECT_FALSE(probe.visible(*form.find(row.hidden_panel)));
        expect_window_as(probe, form, form);
        expect_labels_clear(probe, form);
        close_with_its_button(form);
    });
    EXPECT_TRUE(opened);
}

// A step of the player's: tab:INDEX, click:NAME, clicks:NAME:COUNT, choose:NAME:INDEX,
// type:NAME:TEXT, wait:MS.
struct Step {
    std::string kind;
    std::string name;
    std::string argument;
};

Step parse(const std::string& step)
{
    Step parsed;
    auto first = step.find(':');
    parsed.kind = step.substr(0, first);
    auto second = step.find(':', first + 1);
    parsed.name = step.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos)
        parsed.argument = step.substr(second + 1);
    return parsed;
}

struct RoadCase : testing_support::NamedRow {
    std::vector<std::string> steps;
};

class RoadRules : public testing::TestWithParam<std::tuple<BackEnd, RoadCase>> {
protected:
    void SetUp() override
    {
        probe.start(main);
        expected_runtime.on_message = [this](const headless::Message& message) { expected_boxes.push_back(message.text); };
        expected_runtime.run(expected);
    }

    // The step on the headless runtime, as the game's rules take it.
    void play_expected(const Step& step)
    {
        if (step.kind == "tab") {
            expected_runtime.select_tab(expected.SSTab1, std::stoi(step.name));
            return;
        }
        if (step.kind == "wait") {
            expected_runtime.advance(std::stoll(step.name));
            return;
        }
        Control& control = *expected.find(step.name);
        if (step.kind == "click")
            expected_runtime.click(dynamic_cast<CommandButton&>(control));
        else if (step.kind == "clicks") {
            for (int n = std::stoi(step.argument); n > 0; --n)
                expected_runtime.click(dynamic_cast<CommandButton&>(control));
        } else if (step.kind == "choose")
            expected_runtime.choose(dynamic_cast<ComboBox&>(control), std::stoi(step.argument));
        else if (step.kind == "type")
            expected_runtime.type(dynamic_cast<ComboBox&>(control), step.argument);
        else
            FAIL() << "no step " << step.kind;
    }

    // The same step with real input into the real window.
    void play_real(const Step& step)
    {
        if (step.kind == "tab") {
            probe.click_tab(main.SSTab1, std::stoi(step.name));
            return;
        }
        if (step.kind == "wait") {
            probe.pass_time(std::stoll(step.name));
            return;
        }
        Control& control = *main.find(step.name);
        if (step.kind == "click")
            probe.click(control);
        else if (step.kind == "clicks")
            probe.clicks(control, std::stoi(step.argument));
        else if (step.kind == "choose")
            probe.pick(dynamic_cast<ComboBox&>(control), std::stoi(step.argument));
        else if (step.kind == "type")
            probe.type(dynamic_cast<ComboBox&>(control), step.argument);
    }

    std::unique_ptr<WindowProbe> made = make_probe();
    WindowProbe& probe = *made;
    app::frm_Main main { probe.runtime() };
    headless::HeadlessRuntime expected_runtime;
    app::frm_Main expected { expected_runtime };
    std::vector<std::string> expected_boxes;
};

// After every step of the road, done with real input, the window shows what the game's rules
// give on the headless runtime: every control at its place, its state and its texts, and every
// message the rules bring (the missing setting, the records) comes up with the same text.
TEST_P(RoadRules, after_every_step_the_window_is_as_the_rules_leave_it)
{
    const RoadCase& road = std::get<1>(GetParam());
    expect_window_as(probe, main, expected);
    for (size_t i = 0; i < road.steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1) + " " + road.steps[i]);
        Step step = parse(road.steps[i]);
        size_t boxes_before = expected_boxes.size();
        play_expected(step);
        std::vector<std::string> want(expected_boxes.begin() + static_cast<long>(boxes_before), expected_boxes.end());
        ASSERT_LE(want.size(), 1u) << "one message a step";
        std::vector<std::string> real_boxes;
        if (!want.empty())
            probe.when_open([&](Opened& opened) {
                real_boxes.push_back(opened.text);
                if (opened.form)
                    ADD_FAILURE() << "a window came up instead of a message: " << opened.form->name();
                // While the message is up, the page is as the rules leave it.
                expect_window_as(probe, main, expected);
            });
        play_real(step);
        EXPECT_EQ(real_boxes, want);
        expect_window_as(probe, main, expected);
        expect_labels_clear(probe, main);
    }
}

const RoadCase roads[] = {
    { "time_attack_page",
      { "click:Command7", // no target yet: the missing-setting message
        "choose:Combo6:0", "click:Command7", "click:Command6", "click:Command4", "click:Command5", "click:Command7",
        "clicks:Command6:10", // the tenth click ends the run: the record message
        "click:Command5", "choose:Combo6:2", "click:Command7", "click:Command7" } },
    { "count_attack_page",
      { "tab:1",
        "click:cmb_Setting2", // an empty field: the missing-setting message
        "type:Combo3:50", "click:cmb_Setting2", "click:cmb_Start2", "click:cmb_Stop2", "click:cmb_Reset2",
        "click:cmb_Setting2", "clicks:cmb_Start2:5",
        "wait:7000", // the gauge fills after 120 ticks of 50 ms: the record message
        "click:cmb_Reset2", "click:cmb_Setting2", "tab:0" } },
    { "time_attack_record_of_100_clicks", { "choose:Combo6:5", "click:Command7", "clicks:Command6:100" } },
    { "count_attack_record_at_50", { "tab:1", "type:Combo3:50", "click:cmb_Setting2", "clicks:cmb_Start2:30", "wait:7000" } },
};

// Moved to another monitor of 144 dpi, every control of both pages is laid out again at its
// twips there (the count page reached there with a real click on its tab) and the client area
// grows with it; back at 96 dpi every window has its first place and size again, to the pixel.
TEST_P(WindowRules, at_another_dpi_every_control_sits_at_its_twips_there_and_back_at_its_first_place)
{
    std::vector<Pixels> first;
    for (const Control* control : main.controls()) {
        if (held(control->kind()))
            first.push_back(probe.place(*control));
    }
    if (!probe.move_to_dpi(main, 144))
        GTEST_SKIP() << "this back end takes its scale from the environment (tests/desktop runs the Qt window tests scaled)";
    ASSERT_EQ(probe.dpi(main), 144u);
    EXPECT_EQ(probe.pixels_left_from_before(main), 0) << "nothing of the layout at 96 dpi is left on the screen";
    expect_client_size(probe, main);
    expect_window_as(probe, main, main);
    to_page(1);
    expect_window_as(probe, main, main);
    to_page(0);
    ASSERT_TRUE(probe.move_to_dpi(main, 96));
    EXPECT_EQ(probe.pixels_left_from_before(main), 0) << "nothing of the layout at 144 dpi is left on the screen";
    expect_client_size(probe, main);
    expect_window_as(probe, main, main);
    size_t i = 0;
    for (const Control* control : main.controls()) {
        if (!held(control->kind()))
            continue;
        Pixels again = probe.place(*control);
        EXPECT_EQ(describe(again), describe(first[i++])) << control->name() << " back at 96 dpi";
    }
}

// The count attack's time gauge as a screen reader reads it: a read-only progress bar named
// after its frame, whose value is its width in twips, and which is drawn that wide; hidden on
// the other page, at rest, running on real clicks (on its 50-twip steps, growing), stopped,
// reset, and full while the record is up.
TEST_P(WindowRules, the_time_gauge_reads_as_a_progress_bar_of_its_width_at_every_moment)
{
    const auto& gauge = main.get<Shape>("Shape2");
    std::string frame = main.find("Frame1")->caption();
    auto expect_reading = [&](const char* moment) -> long {
        SCOPED_TRACE(moment);
        AccessibleReading reading = probe.accessible(gauge);
        if (!reading.found) {
            ADD_FAILURE() << "no accessible object";
            return -1;
        }
        EXPECT_TRUE(reading.progress_bar);
        EXPECT_TRUE(reading.read_only);
        EXPECT_EQ(reading.invisible, !gauge.is_shown());
        EXPECT_EQ(reading.name, frame);
        EXPECT_EQ(reading.value, std::to_string(std::lround(gauge.width())));
        if (gauge.is_shown() && gauge.width() > 0) {
            EXPECT_LE(std::abs(probe.place(gauge).w * 15.0 - gauge.width()), 15.0) << "drawn as wide as it reads";
        }
        return reading.value.empty() ? -1 : std::stol(reading.value);
    };
    expect_reading("on the time attack's page");
    to_page(1);
    expect_reading("at rest");
    probe.type(main.get<ComboBox>("Combo3"), "50");
    probe.click(*main.find("cmb_Setting2"));
    long start = expect_reading("set");
    probe.click(*main.find("cmb_Start2"));
    long previous = start;
    for (int i = 0; i < 8; ++i) {
        probe.pass_time(250);
        long value = expect_reading("running");
        EXPECT_EQ((value - start) % 50, 0) << value << " twips is off the 50-twip steps from " << start;
        EXPECT_GT(value, previous) << "growing while it runs";
        previous = value;
    }
    probe.click(*main.find("cmb_Stop2"));
    long stopped = expect_reading("stopped");
    probe.pass_time(300);
    EXPECT_EQ(expect_reading("stopped, later"), stopped);
    probe.click(*main.find("cmb_Reset2"));
    expect_reading("reset");
    probe.click(*main.find("cmb_Setting2"));
    probe.click(*main.find("cmb_Start2"));
    bool record = false;
    probe.when_open([&](Opened&) {
        record = true;
        expect_reading("full, with the record up");
    });
    probe.pass_time(7000);
    EXPECT_TRUE(record) << "the gauge filled and the record came up";
}

// What a screen reader reads of each control through the system's accessibility interface, mid
// measurement: a button by its caption as words (never spaced out letter by letter), the click
// button described by the remaining count, a digit bar by its place and read as its digit (no
// percentage), the list by its label with its chosen entry, the tab row and the version window's
// icon by their names.
struct SpokenCase {
    std::string control;
    std::string name;
};

TEST_P(WindowRules, a_screen_reader_reads_each_control_by_its_name_and_what_it_shows)
{
    probe.pick(main.time_page.Combo6, 1);
    probe.click(main.time_page.Command7);
    probe.clicks(main.time_page.Command6, 3);
    ASSERT_EQ(main.time_page.Combo6.text(), "20");
    const SpokenCase buttons[] = {
        { "Command6", "CLICK!" },
        { "Command4", "STOP!" },
        { "Command5", "RESET!" },
        { "Command7", "再設定！" },
        { "cmb_exp_Time", "説明" },
        { "cmb_Close", "終了" },
        { "cmb_Ver", "バージョン情報" },
    };
    for (const auto& row : buttons) {
        AccessibleReading read = probe.accessible(*main.find(row.control));
        EXPECT_TRUE(read.found) << row.control;
        EXPECT_EQ(read.name, row.name) << row.control;
        EXPECT_FALSE(read.progress_bar) << row.control;
    }
    EXPECT_EQ(probe.accessible(main.time_page.Command6).description, "残り回数 " + main.time_page.Label14.caption());
    const SpokenCase bars[] = {
        { "pgb_Mil2", "万の位" },
        { "pgb_Sen2", "千の位" },
        { "pgb_One2", "一の位" },
        { "pgb_Min", "Min." },
        { "pgb_None", "Sec. 一の位" },
        { "pgb_None2", "Sec. 十分の一の位" },
    };
    for (const auto& row : bars) {
        auto& bar = main.get<ProgressBar>(row.control);
        AccessibleReading read = probe.accessible(bar);
        EXPECT_TRUE(read.progress_bar) << row.control;
        EXPECT_EQ(read.name, row.name) << row.control;
        EXPECT_EQ(read.value, std::to_string(probe.bar_value(bar))) << row.control << ": its digit, not a percentage";
    }
    EXPECT_EQ(probe.accessible(main.time_page.pgb_One2).value, "3");
    AccessibleReading list = probe.accessible(main.time_page.Combo6);
    EXPECT_EQ(list.name, "設定値");
    // The chosen entry as the platform's readers take it: MSAA's value, AT-SPI's description.
    EXPECT_TRUE(list.value == "20" || list.description == "20") << list.value << " / " << list.description;
    EXPECT_EQ(probe.accessible(main.SSTab1).name, "測定");
    bool opened = open(main.cmb_Ver, [&](Form& form) {
        EXPECT_EQ(probe.accessible(*form.find("Image1")).name, "Tappaloo");
        probe.pass_time(5000);
        close_with_its_button(form);
    });
    EXPECT_TRUE(opened);
}

// With the amplification field locked at 50, another program sets its text and chooses an
// entry by the system's means: the field still reads 50, and the count attack plays as with 50.
TEST_P(WindowRules, a_locked_field_keeps_its_text_against_another_programs_change)
{
    headless::HeadlessRuntime expected_runtime;
    app::frm_Main expected { expected_runtime };
    expected_runtime.run(expected);
    auto& field = main.get<ComboBox>("Combo3");
    to_page(1);
    probe.type(field, "50");
    probe.click(*main.find("cmb_Setting2"));
    ASSERT_EQ(probe.text(field), "50");
    probe.set_text_from_outside(field, "7");
    probe.choose_from_outside(field, 0);
    EXPECT_EQ(field.text(), "50");
    EXPECT_EQ(probe.text(field), "50");

    expected_runtime.select_tab(expected.SSTab1, 1);
    expected_runtime.type(expected.get<ComboBox>("Combo3"), "50");
    expected_runtime.click(expected.get<CommandButton>("cmb_Setting2"));
    for (int i = 0; i < 10; ++i)
        expected_runtime.click(expected.get<CommandButton>("cmb_Start2"));
    expected_runtime.advance(7000);
    ASSERT_EQ(expected_runtime.messages().size(), 1u);
    std::string real_record;
    probe.when_open([&](Opened& opened) { real_record = opened.text; });
    probe.clicks(*main.find("cmb_Start2"), 10);
    probe.pass_time(7000);
    EXPECT_EQ(real_record, expected_runtime.messages().back().text);
}

// How a text reaches the amplification field.
enum class Route {
    Typed,
    Pasted,
};

struct BadInputCase : testing_support::NamedRow {
    testing_support::BadAmplificationText row;
    Route route;
};

// Every text of the bad-amplification table that keys can give, typed with real keys (of at
// most 100 characters: longer ones take minutes of keys, and are pasted), and every text the
// clipboard can hold, pasted, plus full-width digits (taken, as ASCII digits are) and an emoji
// (refused). What the field then holds is played through the game's rules on the headless
// runtime, and the real settings toggle must do the same: the missing-setting message and
// nothing changed, or the field locked.
std::vector<BadInputCase> bad_input_cases()
{
    std::vector<testing_support::BadAmplificationText> texts = testing_support::bad_amplification_texts();
    texts.push_back({ { "full_width_digits" }, "\uff15\uff10" });
    texts.push_back({ { "full_width_digits_in_ideographic_blanks" }, "\u3000\uff11\uff12\u3000" });
    texts.push_back({ { "emoji" }, "\U0001F600" });
    texts.push_back({ { "emoji_between_digits" }, "5\U0001F6000" });
    std::vector<BadInputCase> cases;
    for (const auto& text : texts) {
        if (text.by_keys && text.text.size() <= 100)
            cases.push_back({ { text.name + "_typed" }, text, Route::Typed });
        // The clipboard's text ends at a NUL and holds only what UTF-8 can say.
        if (text.name != "nul_inside" && text.name != "invalid_utf8")
            cases.push_back({ { text.name + "_pasted" }, text, Route::Pasted });
    }
    return cases;
}

class BadInputRules : public WindowFixture, public testing::WithParamInterface<std::tuple<BackEnd, BadInputCase>> {};

TEST_P(BadInputRules, the_settings_toggle_takes_what_the_field_holds_as_the_rules_do)
{
    const BadInputCase& row = std::get<1>(GetParam());
    auto& field = main.get<ComboBox>("Combo3");
    to_page(1);
    if (row.route == Route::Typed)
        probe.type(field, row.row.text);
    else
        probe.paste(field, row.row.text);
    std::string held = probe.text(field);
    if (row.route == Route::Typed) {
        EXPECT_EQ(held, row.row.text) << "typed keys reach the field as they were";
    } else {
        // A paste longer than the field holds (or than its first line) keeps its beginning.
        EXPECT_EQ(row.row.text.substr(0, held.size()), held) << "the pasted text is the beginning of the row's";
    }
    EXPECT_EQ(field.text(), held) << "the control holds what its window shows";

    headless::HeadlessRuntime expected_runtime;
    app::frm_Main expected { expected_runtime };
    expected_runtime.run(expected);
    expected_runtime.select_tab(expected.SSTab1, 1);
    expected_runtime.type(expected.get<ComboBox>("Combo3"), held);
    expected_runtime.click(expected.get<CommandButton>("cmb_Setting2"));
    std::vector<std::string> want;
    for (const auto& message : expected_runtime.messages())
        want.push_back(message.text);
    std::vector<std::string> real_boxes;
    if (!want.empty())
        probe.when_open([&](Opened& opened) { real_boxes.push_back(opened.text); });
    probe.click(*main.find("cmb_Setting2"));
    EXPECT_EQ(real_boxes, want);
    expect_window_as(probe, main, expected, States | Texts);
}

// Ctrl+Tab and Ctrl+PageDown show the next page, Ctrl+Shift+Tab and Ctrl+PageUp the one before,
// round the row, from the tab row or from a control on the page (after tabs_before Tab keys);
// the tab row then holds the focus, so that a screen reader announces the page in front.
struct PageKeyCase : testing_support::NamedRow {
    Key key;
    bool shift;
    int tabs_before;
    int from;
    int to;
};

class PageKeyRules : public WindowFixture, public testing::WithParamInterface<std::tuple<BackEnd, PageKeyCase>> {};

TEST_P(PageKeyRules, the_page_keys_switch_pages_round_the_row_and_the_tab_row_takes_the_focus)
{
    const PageKeyCase& row = std::get<1>(GetParam());
    to_page(row.from);
    for (int i = 0; i < row.tabs_before; ++i)
        probe.key(main, Key::Tab);
    if (row.tabs_before > 0) {
        ASSERT_NE(probe.focused(main), main.SSTab1.name()) << "the focus left the tab row";
    }
    probe.control_key(main, row.key, row.shift);
    EXPECT_EQ(main.SSTab1.current(), row.to);
    EXPECT_EQ(probe.tab_in_front(main.SSTab1), row.to);
    EXPECT_EQ(probe.focused(main), main.SSTab1.name());
    expect_window_as(probe, main, main, States);
}

const PageKeyCase page_key_cases[] = {
    { { "ctrl_tab_from_the_tab_row" }, Key::Tab, false, 0, 0, 1 },
    { { "ctrl_tab_from_a_control_of_the_page" }, Key::Tab, false, 1, 0, 1 },
    { { "ctrl_tab_round_from_the_last_page" }, Key::Tab, false, 1, 1, 0 },
    { { "ctrl_shift_tab_from_a_control_of_the_page" }, Key::Tab, true, 1, 1, 0 },
    { { "ctrl_shift_tab_round_from_the_first_page" }, Key::Tab, true, 0, 0, 1 },
    { { "ctrl_page_down" }, Key::PageDown, false, 1, 0, 1 },
    { { "ctrl_page_up" }, Key::PageUp, false, 1, 1, 0 },
};

// A record is not lost to keys already in flight: for 500 ms after a message box opens (on the
// runtime's clock), Space and Enter on it do nothing; Esc or a click on OK closes it at once,
// and after 500 ms the keys close it as usual. The box of a missing target stands for every
// box; the time attack's record is played to with real clicks.
enum class Box {
    MissingTarget,
    Record,
};

struct BoxKeyCase : testing_support::NamedRow {
    Box box;
    std::optional<Key> key; // none: a click on OK
    std::int64_t after_ms;
    bool closes;
};

class BoxKeyRules : public WindowFixture, public testing::WithParamInterface<std::tuple<BackEnd, BoxKeyCase>> {};

TEST_P(BoxKeyRules, a_fresh_box_takes_space_and_enter_only_once_it_has_been_open_half_a_second)
{
    const BoxKeyCase& row = std::get<1>(GetParam());
    std::string text;
    bool up_after = true;
    probe.when_open([&](Opened& opened) {
        text = opened.text;
        probe.pass_time(row.after_ms);
        up_after = probe.box_up_after(row.key);
    });
    if (row.box == Box::MissingTarget) {
        probe.click(main.time_page.Command7);
        EXPECT_EQ(text, texts::time_attack::missing_target);
    } else {
        probe.pick(main.time_page.Combo6, 0);
        probe.click(main.time_page.Command7);
        probe.clicks(main.time_page.Command6, std::stoi(main.time_page.Combo6.text()));
        EXPECT_TRUE(text.starts_with(texts::record_prefix)) << text;
    }
    EXPECT_EQ(!up_after, row.closes);
}

const BoxKeyCase box_key_cases[] = {
    { { "space_at_once" }, Box::MissingTarget, Key::Space, 0, false },
    { { "space_after_100_ms" }, Box::MissingTarget, Key::Space, 100, false },
    { { "space_after_499_ms" }, Box::MissingTarget, Key::Space, 499, false },
    { { "return_after_100_ms" }, Box::MissingTarget, Key::Return, 100, false },
    { { "enter_after_100_ms" }, Box::MissingTarget, Key::Enter, 100, false },
    { { "space_after_500_ms" }, Box::MissingTarget, Key::Space, 500, true },
    { { "return_after_500_ms" }, Box::MissingTarget, Key::Return, 500, true },
    { { "escape_at_once" }, Box::MissingTarget, Key::Escape, 0, true },
    { { "ok_clicked_at_once" }, Box::MissingTarget, std::nullopt, 0, true },
    { { "record_kept_by_a_space_after_100_ms" }, Box::Record, Key::Space, 100, false },
    { { "record_closed_by_a_space_after_700_ms" }, Box::Record, Key::Space, 700, true },
};

const BackEnd this_back_end[] = { { back_end_name() } };

INSTANTIATE_TEST_SUITE_P(Windows, WindowRules, testing::ValuesIn(this_back_end), testing_support::row_name);

INSTANTIATE_TEST_SUITE_P(
    Windows, ExplanationRules,
    testing::Combine(testing::ValuesIn(this_back_end),
                     testing::Values(ExplanationCase { "from_the_time_attack_page", 0, "frm_exp_Time", "frm_exp_Count" },
                                     ExplanationCase { "from_the_count_attack_page", 1, "frm_exp_Count", "frm_exp_Time" })),
    [](const auto& row) { return std::get<1>(row.param).name + "_" + std::get<0>(row.param).name; });

INSTANTIATE_TEST_SUITE_P(Windows, BadInputRules,
                         testing::Combine(testing::ValuesIn(this_back_end), testing::ValuesIn(bad_input_cases())),
                         [](const auto& row) { return std::get<1>(row.param).name + "_" + std::get<0>(row.param).name; });

INSTANTIATE_TEST_SUITE_P(Windows, PageKeyRules,
                         testing::Combine(testing::ValuesIn(this_back_end), testing::ValuesIn(page_key_cases)),
                         [](const auto& row) { return std::get<1>(row.param).name + "_" + std::get<0>(row.param).name; });

INSTANTIATE_TEST_SUITE_P(Windows, BoxKeyRules,
                         testing::Combine(testing::ValuesIn(this_back_end), testing::ValuesIn(box_key_cases)),
                         [](const auto& row) { return std::get<1>(row.param).name + "_" + std::get<0>(row.param).name; });

INSTANTIATE_TEST_SUITE_P(Windows, RoadRules, testing::Combine(testing::ValuesIn(this_back_end), testing::ValuesIn(roads)),
                         [](const auto& row) { return std::get<1>(row.param).name + "_" + std::get<0>(row.param).name; });

} // namespace
} // namespace tappaloo::window_testing
