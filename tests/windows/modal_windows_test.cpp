/*
 * Opens the explanation and version windows from the main window and checks focus, blocked input,
 * timers and ways of closing. Each test hands a lambda to the fixture's open(), which runs it from
 * the runtime's modal hook, so those checks happen during the very click that opened the window.
 * Checks placed after open() see the main window once the modal one is gone.
 */
#include "tests/windows/windows_fixture.h"

#include "platform/headless/headless_runtime.h"
#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tappaloo::windows {
namespace {

using platform::headless::Key;

// Both suites below take their openers from here, so an Opener missing from this list is not
// tested by them.
const std::vector<Opener> all_openers { Opener::TimeExplanation, Opener::CountExplanation, Opener::Version };

class EachWindow : public WindowsFixture, public testing::WithParamInterface<Opener> {};

// Looks the button up by name through the base Form, so one helper serves both window classes as
// long as each calls its button Command1.
platform::CommandButton& button_of(platform::Form& form)
{
    return form.get<platform::CommandButton>("Command1");
}

TEST_P(EachWindow, only_its_button_takes_the_focus_and_holds_it_at_opening)
{
    open(GetParam(), [&](platform::Form& form) {
        auto& button = button_of(form);
        EXPECT_EQ(form.focused(), &button);
        // The comparison works both ways: the button must take the focus and each other control
        // must refuse it.
        for (const auto* control : form.controls())
            EXPECT_EQ(control->takes_focus(), control == &button) << control->name();
        EXPECT_TRUE(runtime.press_key(form, Key::Tab));
        EXPECT_EQ(form.focused(), &button) << "Tab has nowhere else to go";
    });
}

TEST_P(EachWindow, blocks_the_main_window_while_open)
{
    open(GetParam(), [&](platform::Form&) {
        EXPECT_FALSE(runtime.click(main.cmb_Close));
        EXPECT_FALSE(runtime.click(main.cmb_Ver));
        EXPECT_FALSE(runtime.click(main.time_page.cmb_exp_Time));
        // 1 minus the current index names the other of pages 0 and 1, so this asks for a real
        // change whichever page the opener brought to the front.
        EXPECT_FALSE(runtime.select_tab(main.SSTab1, 1 - main.SSTab1.current()));
        EXPECT_FALSE(runtime.press_key(main, Key::Enter));
        EXPECT_FALSE(runtime.close_box(main));
    });
    EXPECT_TRUE(main.loaded());
    EXPECT_FALSE(runtime.ended());
    EXPECT_EQ(runtime.modal_form(), nullptr);
    EXPECT_TRUE(runtime.select_tab(main.SSTab1, 1 - main.SSTab1.current()))
        << "the main window takes input again once the window is closed";
}

// Both measurements run at once: the stopwatch on page 0 and the gauge on page 1.
TEST_P(EachWindow, running_page_timers_go_on_meanwhile)
{
    auto& time_page = main.time_page;
    auto& count_page = main.count_page;
    // The order matters: without a chosen target Command7 only shows a message; with one it locks
    // the target and enables Command6, whose first click starts Timer3.
    ASSERT_TRUE(runtime.choose(time_page.Combo6, static_cast<int>(time_page.Combo6.items().size()) - 1));
    ASSERT_TRUE(runtime.click(time_page.Command7));
    ASSERT_TRUE(runtime.click(time_page.Command6));
    ASSERT_TRUE(runtime.select_tab(main.SSTab1, 1));
    ASSERT_TRUE(runtime.type(count_page.Combo3, "100"));
    ASSERT_TRUE(runtime.click(count_page.cmb_Setting2));
    ASSERT_TRUE(runtime.click(count_page.cmb_Start2));
    ASSERT_GT(time_page.Timer3.interval(), 0);
    ASSERT_GT(count_page.Timer2.interval(), 0);

    // Taken before opening, so the growth checked in the lambda comes from ticks delivered while
    // the window is modal.
    float stopwatch = time_page.stopwatch().total();
    float gauge = count_page.Shape2.width();
    open(GetParam(), [&](platform::Form&) {
        std::int64_t closes_at = runtime.now() + 1000;
        runtime.advance(1000);
        EXPECT_GT(time_page.stopwatch().total(), stopwatch);
        EXPECT_GT(count_page.Shape2.width(), gauge);
        // Every tick due by now has been delivered: the next ones lie within one interval.
        EXPECT_GT(runtime.next_tick(time_page.Timer3), closes_at);
        // With an interval of 60 and a start at the moment of opening, the last tick within 1000
        // falls at 960 and the next at 1020, between closes_at and closes_at + 60.
        EXPECT_LE(runtime.next_tick(time_page.Timer3), closes_at + time_page.Timer3.interval());
        EXPECT_GT(runtime.next_tick(count_page.Timer2), closes_at);
        EXPECT_LE(runtime.next_tick(count_page.Timer2), closes_at + count_page.Timer2.interval());
    });
    EXPECT_GT(time_page.Timer3.interval(), 0) << "closing the window does not stop the stopwatch";
    EXPECT_GT(count_page.Timer2.interval(), 0) << "closing the window does not stop the gauge";
}

struct CloseCase : testing_support::NamedRow {
    std::function<bool(platform::headless::HeadlessRuntime&, platform::Form&)> act;
    bool closes;
};

const std::vector<CloseCase> close_cases {
    { "button", [](auto& runtime, auto& form) { return runtime.click(button_of(form)); }, true },
    { "close_box", [](auto& runtime, auto& form) { return runtime.close_box(form); }, true },
    { "enter", [](auto& runtime, auto& form) { return runtime.press_key(form, Key::Enter); }, true },
    { "space", [](auto& runtime, auto& form) { return runtime.press_key(form, Key::Space); }, true },
    { "escape_does_nothing", [](auto& runtime, auto& form) { return runtime.press_key(form, Key::Escape); }, false },
};

class EachWayOfClosing
    : public WindowsFixture,
      public testing::WithParamInterface<std::tuple<Opener, CloseCase>> {};

// Enter and Space press the focused button, which is the window's only one; the close box does
// what the button does; Esc has no cancel button to press.
TEST_P(EachWayOfClosing, right_after_opening)
{
    // Not a structured binding: clang, which clang-tidy runs on, cannot capture one in a lambda.
    const auto& opener = std::get<0>(GetParam());
    const auto& way = std::get<1>(GetParam());
    bool still_open_after = false;
    open(opener, [&](platform::Form& form) {
        EXPECT_EQ(way.act(runtime, form), way.closes);
        EXPECT_EQ(form.loaded(), !way.closes);
        // Has to be read inside the lambda: the fixture closes a window left open, so after open()
        // the Esc case would look like the others.
        still_open_after = form.loaded();
    });
    EXPECT_EQ(still_open_after, !way.closes);
    EXPECT_EQ(runtime.modal_form(), nullptr);
    EXPECT_TRUE(main.loaded()) << "closing the window leaves the main window open";
    EXPECT_TRUE(runtime.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, EachWindow, testing::ValuesIn(all_openers),
                         [](const auto& row) { return opener_name(row.param); });

INSTANTIATE_TEST_SUITE_P(Windows, EachWayOfClosing,
                         testing::Combine(testing::ValuesIn(all_openers), testing::ValuesIn(close_cases)),
                         [](const auto& row) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique; a row gives, for example,
                             // cmb_Ver_escape_does_nothing.
                             return opener_name(std::get<0>(row.param)) + "_"
                                 + std::get<1>(row.param).name;
                         });

} // namespace
} // namespace tappaloo::windows
