// The headless runtime's own part: user actions under the toolkit's rules, recorded boxes and
// modal windows, window sizes. The timers' rules are tick_rules_test.cpp's, for every back end.

#include "platform/headless/headless_runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tappaloo::platform::headless {
namespace {

// A small window with two buttons, one inside a frame, and a timer.
struct TestForm : Form {
    explicit TestForm(Runtime& runtime)
        : Form("TestForm", runtime, Rect { 0, 0, 3000, 2000 })
    {
    }
    // The members are references filled in as add() makes each control, in the order they are
    // declared. The frame must therefore stay above inner, which takes it as its parent.
    Frame& frame = add<Frame>("frame", *this, Rect { 0, 0, 2000, 1000 });
    CommandButton& inner = add<CommandButton>("inner", frame, Rect { 100, 100, 500, 300 });
    CommandButton& outer = add<CommandButton>("outer", *this, Rect { 100, 1200, 500, 300 });
    Timer& timer = add<Timer>("timer", *this);
};

class HeadlessRuntimeTest : public testing::Test {
protected:
    // Each test gets a new fixture, and run() returns with the form as start-up window, so the
    // test bodies act on a program that is already going.
    void SetUp() override { runtime.run(form); }

    // Declared before the form, which takes it in its constructor. The form is then also destroyed
    // first, while its runtime still exists.
    HeadlessRuntime runtime;
    TestForm form { runtime };
};

TEST_F(HeadlessRuntimeTest, only_an_enabled_shown_button_can_be_pressed)
{
    int presses = 0;
    form.inner.on_click = [&] { ++presses; };
    EXPECT_TRUE(runtime.click(form.inner));
    form.inner.set_enabled(false);
    EXPECT_FALSE(runtime.click(form.inner));
    // Each condition is put back before the next is tried, so that every refused click has a
    // single cause.
    form.inner.set_enabled(true);
    form.frame.set_enabled(false);
    EXPECT_FALSE(runtime.click(form.inner)) << "a disabled frame disables what it holds";
    form.frame.set_enabled(true);
    form.frame.set_visible(false);
    EXPECT_FALSE(runtime.click(form.inner)) << "a hidden frame hides what it holds";
    // Only the first click ran the handler: a refused click must return false and also leave
    // on_click uncalled.
    EXPECT_EQ(presses, 1);
}

// That timers go on meanwhile is a rule of every back end (tick_rules_test.cpp).
TEST_F(HeadlessRuntimeTest, a_modal_window_blocks_its_owner)
{
    TestForm dialog { runtime };
    int owner_presses = 0;
    form.outer.on_click = [&] { ++owner_presses; };
    // Pressing the dialog's own button unloads it from inside its handler, while show_modal() is
    // still running.
    dialog.outer.on_click = [&] { dialog.unload(); };
    // Runs within show_modal(), so both clicks happen while the dialog is up: the owner refuses
    // its click and the dialog takes its own.
    runtime.on_modal = [&](Form& shown) {
        EXPECT_EQ(&shown, &dialog);
        EXPECT_FALSE(runtime.click(form.outer));
        EXPECT_TRUE(runtime.click(dialog.outer));
    };
    runtime.show_modal(dialog);
    EXPECT_FALSE(dialog.loaded());
    EXPECT_EQ(owner_presses, 0);
    // The same button that was refused during the dialog works again once show_modal() has
    // returned.
    EXPECT_TRUE(runtime.click(form.outer));
}

TEST_F(HeadlessRuntimeTest, an_open_message_box_blocks_every_window)
{
    form.outer.on_click = [&] { runtime.message_box("hello", MessageStyle::Exclamation); };
    // Starts as true so that the check below also fails if on_message is never called.
    bool pressed_meanwhile = true;
    // Called from within message_box(), itself inside the click on outer. The inner button is
    // enabled and shown, so the open box is the only reason to refuse it.
    runtime.on_message = [&](const Message&) { pressed_meanwhile = runtime.click(form.inner); };
    ASSERT_TRUE(runtime.click(form.outer));
    EXPECT_FALSE(pressed_meanwhile);
    // An assertion that ends the test, because the lines below index the first message.
    ASSERT_EQ(runtime.messages().size(), 1u);
    EXPECT_EQ(runtime.messages()[0].text, "hello");
    EXPECT_EQ(runtime.messages()[0].style, MessageStyle::Exclamation);
    EXPECT_EQ(runtime.messages()[0].title, "Tappaloo");
}

// A tick that comes while a box is open may open its own box over it, as the platform's boxes
// do; the runtime once stopped the program with an assertion instead.
TEST_F(HeadlessRuntimeTest, a_tick_opens_its_message_box_over_an_open_one)
{
    form.outer.on_click = [&] { runtime.message_box("first", MessageStyle::Plain); };
    form.timer.on_timer = [&] {
        // Stops the timer before opening the box. Otherwise advance(100) would reach a second tick
        // at 100 ms after the one at 50 ms, and a third box would open.
        form.timer.set_interval(0);
        runtime.message_box("second", MessageStyle::Critical);
    };
    form.timer.set_interval(50);
    std::vector<std::string> answered;
    runtime.on_message = [&](const Message& message) {
        // Only the first box lets time pass. The tick at 50 ms then opens the second box, which
        // calls this same handler again, nested in the first call.
        if (message.text == "first") {
            runtime.advance(100);
            EXPECT_TRUE(runtime.message_open()) << "the first box is still open";
        }
        // Added on the way out of the handler, so the list holds the order in which the boxes
        // close: the nested call adds "second" before the outer one adds "first".
        answered.push_back(message.text);
    };
    ASSERT_TRUE(runtime.click(form.outer));
    EXPECT_EQ(answered, (std::vector<std::string> { "second", "first" })) << "the inner box is answered first";
    ASSERT_EQ(runtime.messages().size(), 2u);
    // The runtime's own list is in the order of opening, so the critical box is at index 1
    // although it was answered first.
    EXPECT_EQ(runtime.messages()[1].style, MessageStyle::Critical);
    EXPECT_FALSE(runtime.message_open());
    EXPECT_TRUE(runtime.click(form.outer)) << "input is taken again once every box is closed";
}

TEST_F(HeadlessRuntimeTest, enter_and_space_press_the_focused_button_and_escape_nothing)
{
    int presses = 0;
    form.outer.on_click = [&] { ++presses; };
    form.set_focus_order({ &form.inner, &form.outer });
    form.set_focus(form.inner);
    EXPECT_TRUE(runtime.press_key(form, Key::Tab));
    EXPECT_EQ(form.focused(), &form.outer);
    EXPECT_TRUE(runtime.press_key(form, Key::Enter));
    // The inner button has no handler here, so a count of two shows that both keys went to the
    // button Tab had moved to.
    EXPECT_TRUE(runtime.press_key(form, Key::Space));
    EXPECT_FALSE(runtime.press_key(form, Key::Escape));
    EXPECT_EQ(presses, 2);
}

TEST_F(HeadlessRuntimeTest, unloading_the_start_up_window_ends_the_program_and_its_timers)
{
    // Gives the timer a booked tick, so that the -1 below comes from the program's end and not
    // from a timer that never ran.
    form.timer.set_interval(60);
    ASSERT_TRUE(runtime.close_box(form));
    EXPECT_TRUE(runtime.ended());
    EXPECT_EQ(runtime.next_tick(form.timer), -1);
}

TEST_F(HeadlessRuntimeTest, outer_sizes_keep_whole_pixels_and_the_smallest_size)
{
    form.set_border_style(BorderStyle::FixedDialog);
    form.set_outer_width(0);
    form.set_outer_height(0);
    // There are 15 units to a pixel, so a requested size of 0 by 0 becomes the smallest, 112 by 27
    // pixels, or 1680 by 405 units.
    EXPECT_EQ(form.outer_width(), 112 * 15);
    EXPECT_EQ(form.outer_height(), 27 * 15);
    form.set_outer_width(1780); // 118.7 px
    // Rounded to the nearest pixel: 1780 / 15 is 118.67, which gives 119 pixels or 1785 units.
    // Cutting off the fraction would give 1770.
    EXPECT_EQ(form.outer_width(), 119 * 15);
}

} // namespace
} // namespace tappaloo::platform::headless
