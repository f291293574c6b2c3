/*
 * Checks how the Qt runtime arms its wake-up, shows message boxes and modal windows, and ends its
 * event loop, with real widgets and a clock that the tests move by hand. One fixture starts its
 * form before the test body; the other leaves that to run_and. A modal call blocks until its
 * window closes, so a test registers a callback with when_modal first, and the callback acts from
 * inside the nested event loop. Locals captured by reference carry what the callbacks saw back to
 * the test body.
 */
#include "tests/qt/qt_fixture.h"
#include "tests/qt/test_forms.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <chrono>

namespace tappaloo::qt_testing {
namespace {

using namespace platform;
using namespace std::chrono_literals;

// The timers' rules are tick_rules_test.cpp's, for every back end; here is how the Qt runtime
// wires its schedule to Qt, and its windows and boxes.
class QtRuntimeTest : public testing::Test {
protected:
    QtRuntimeTest()
    {
        runtime.start(form);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui.window()));
    }

    // The order of the members matters: the runtime reads the clock, the form is built on the
    // runtime, and ui keeps references to both, so each must be built before its users and
    // destroyed after them.
    FakeClock clock;
    qt::QtRuntime runtime { clock.reader() };
    EveryKindForm form { runtime };
    RealWindow ui { runtime, form };
};

// One Qt timer, armed for the schedule's next due tick with the wait that is left to it, and
// not armed at all while no timer runs: an idle program has no wake-ups of ours.
TEST_F(QtRuntimeTest, its_one_wake_up_is_armed_for_the_next_due_tick_and_for_none_while_idle)
{
    EXPECT_FALSE(runtime.waiting_for_tick());
    form.timer.set_interval(1000);
    ASSERT_TRUE(runtime.waiting_for_tick());
    EXPECT_EQ(runtime.wake_up_at(), clock.start() + 1000ms);
    EXPECT_EQ(runtime.wake_up_wait(), 1000ms);

    DialogForm dialog(runtime);
    dialog.timer.set_interval(300);
    dialog.load();
    EXPECT_EQ(runtime.wake_up_at(), clock.start() + 300ms) << "the earlier of two timers";
    clock.advance(runtime, 100ms);
    EXPECT_EQ(runtime.wake_up_wait(), 200ms) << "armed afresh from the clock";
    dialog.unload();
    EXPECT_EQ(runtime.wake_up_at(), clock.start() + 1000ms);
    // The clock stands at 100 ms, so the form's tick at 1000 ms is 900 ms away: unloading the
    // dialog took its 300 ms timer out of the schedule.
    EXPECT_EQ(runtime.wake_up_wait(), 900ms);

    int ticks = 0;
    form.timer.on_timer = [&] { ++ticks; };
    // This lands exactly on 1000 ms, and advance delivers a tick that is due at its target. The
    // next one is then due a full interval later, at 2000 ms.
    clock.advance(runtime, 900ms);
    EXPECT_EQ(ticks, 1) << "delivered by the wake-up when it fell due";
    EXPECT_EQ(runtime.wake_up_at(), clock.start() + 2000ms);

    form.timer.set_interval(0);
    EXPECT_FALSE(runtime.waiting_for_tick());
    EXPECT_FALSE(runtime.wake_up_at());
}

struct BoxRow {
    const char* name;
    MessageStyle style;
    QMessageBox::Icon icon;
};

TEST_F(QtRuntimeTest, a_message_box_has_the_application_title_one_ok_button_and_its_icon)
{
    const BoxRow table[] = {
        { "plain: no icon", MessageStyle::Plain, QMessageBox::NoIcon },
        { "exclamation: warning icon", MessageStyle::Exclamation, QMessageBox::Warning },
        { "critical: error icon", MessageStyle::Critical, QMessageBox::Critical },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Shows that the callback got as far as a real message box: a failed ASSERT_TRUE leaves
        // just the lambda, not the test.
        bool seen = false;
        when_modal([&](QWidget& modal) {
            auto* box = dynamic_cast<QMessageBox*>(&modal);
            ASSERT_TRUE(box);
            seen = true;
            EXPECT_EQ(box->windowTitle(), "Tappaloo");
            EXPECT_EQ(box->text(), "測定不能！！");
            EXPECT_EQ(box->icon(), row.icon);
            EXPECT_EQ(box->buttons().size(), 1);
            EXPECT_TRUE(box->button(QMessageBox::Ok));
            press_ok(*box);
        });
        runtime.message_box("測定不能！！", row.style);
        EXPECT_TRUE(seen);
    }
}

TEST_F(QtRuntimeTest, a_modal_window_blocks_its_owner_until_it_is_unloaded)
{
    int owner_clicks = 0;
    form.outer.on_click = [&] { ++owner_clicks; };
    DialogForm dialog(runtime);
    when_modal([&](QWidget& modal) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&modal));
        ui.click("outer");
        EXPECT_EQ(owner_clicks, 0) << "the owner takes no click while the modal window is open";
        RealWindow(runtime, dialog).click("ok");
    });
    runtime.show_modal(dialog);
    EXPECT_FALSE(dialog.loaded());
    EXPECT_EQ(runtime.window(dialog), nullptr);
    // The same click now counts, so the zero above came from the modal window and not from a click
    // that missed.
    ui.click("outer");
    EXPECT_EQ(owner_clicks, 1);
}

TEST_F(QtRuntimeTest, a_modal_windows_close_box_unloads_it_and_esc_does_nothing)
{
    DialogForm dialog(runtime);
    when_modal([&](QWidget& modal) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&modal));
        RealWindow window(runtime, dialog);
        window.key(Qt::Key_Escape);
        // Checked before close(), since afterwards the dialog would be unloaded whichever of the
        // two had done it.
        EXPECT_TRUE(dialog.loaded()) << "no window has a cancel button";
        modal.close();
    });
    runtime.show_modal(dialog);
    EXPECT_FALSE(dialog.loaded());
}

TEST_F(QtRuntimeTest, enter_presses_the_focused_button_of_a_modal_window)
{
    DialogForm dialog(runtime);
    when_modal([&](QWidget& modal) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&modal));
        RealWindow window(runtime, dialog);
        // The key goes to the window, not to a button, so the focus decides what Return presses.
        EXPECT_EQ(window.focused_name(), "ok");
        window.key(Qt::Key_Return);
    });
    runtime.show_modal(dialog);
    EXPECT_FALSE(dialog.loaded());
}

// run() on a form of its own, acting from inside the event loop.
class QtRunTest : public testing::Test {
protected:
    // Nothing is started here, unlike in the fixture above: run() shows the form itself.
    FakeClock clock;
    qt::QtRuntime runtime { clock.reader() };
    EveryKindForm form { runtime };
    RealWindow ui { runtime, form };
};

TEST_F(QtRunTest, unloading_the_start_up_window_ends_run_with_status_zero)
{
    form.outer.on_click = [&] { form.unload(); };
    EXPECT_EQ(run_and(runtime, form, [&] { ui.click("outer"); }), 0);
    EXPECT_TRUE(runtime.ended());
}

TEST_F(QtRunTest, unloading_the_start_up_window_two_loops_down_ends_the_program_at_once)
{
    DialogForm dialog(runtime);
    // Owns the one-second timer below, which is dropped with it if it is still pending when the
    // test ends.
    QObject test_scope;
    int ticks = 0;
    bool end_now = false;
    int shown_after_the_end = 0;
    form.timer.on_timer = [&] {
        ++ticks;
        if (end_now)
            form.unload();
    };
    form.outer.on_click = [&] {
        runtime.show_modal(dialog);
        // The handler goes on after the program has ended: nothing more is shown.
        QTimer::singleShot(1000, &test_scope, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++shown_after_the_end;
                modal->close();
            }
        });
        runtime.message_box("never shown", MessageStyle::Plain);
    };
    dialog.ok.on_click = [&] { runtime.message_box("a box over a modal window", MessageStyle::Plain); };
    int status = run_and(runtime, form, [&] {
        form.timer.set_interval(5);
        when_modal([&](QWidget&) {
            // A timer's tick unloads the start-up window while a box is open over the dialog.
            when_modal([&](QWidget&) {
                end_now = true;
                // The 5 ms timer falls due exactly here, so its handler unloads the form with the
                // loops of run, the dialog and the box all still on the stack.
                clock.advance(runtime, 5ms);
            });
            RealWindow(runtime, dialog).click("ok");
        });
        ui.click("outer");
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(runtime.ended());
    EXPECT_FALSE(runtime.waiting_for_tick());
    EXPECT_EQ(shown_after_the_end, 0);
}

} // namespace
} // namespace tappaloo::qt_testing
