#include "tests/qt/qt_fixture.h"
#include "tests/qt/test_forms.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <thread>

namespace tappaloo::qt_testing {
namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

// Real time is only ever a lower or upper bound on a count here: a slow machine delivers ticks
// late, never fewer than are due once it gets round to them, and never more than have fallen due.
int ticks_due(Clock::time_point since, int interval_ms)
{
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since);
    return static_cast<int>(elapsed.count() / interval_ms);
}

// The GUI thread busy with something else, as a long handler or a slow machine would keep it.
void block_the_gui_thread(std::chrono::milliseconds how_long)
{
    std::this_thread::sleep_for(how_long);
}

class QtRuntimeTest : public testing::Test {
protected:
    QtRuntimeTest()
    {
        runtime.start(form);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui.window()));
    }

    qt::QtRuntime runtime;
    EveryKindForm form { runtime };
    RealWindow ui { runtime, form };
    int ticks = 0;
};

TEST_F(QtRuntimeTest, an_idle_program_waits_for_no_tick)
{
    EXPECT_FALSE(runtime.waiting_for_tick());
    form.timer.set_interval(1000);
    EXPECT_TRUE(runtime.waiting_for_tick());
    form.timer.set_interval(0);
    EXPECT_FALSE(runtime.waiting_for_tick());
}

TEST_F(QtRuntimeTest, ticks_missed_while_the_gui_thread_was_busy_are_all_delivered)
{
    form.timer.on_timer = [&] { ++ticks; };
    auto started = Clock::now();
    form.timer.set_interval(20);
    block_the_gui_thread(std::chrono::milliseconds(300));
    int due = ticks_due(started, 20);
    process_events();
    EXPECT_GE(ticks, due - 1) << "one handler call for each tick that fell due, at once";
    EXPECT_GE(ticks, 14);
    EXPECT_LE(ticks, ticks_due(started, 20)) << "never a tick before it is due";
}

TEST_F(QtRuntimeTest, the_same_interval_assigned_again_and_again_keeps_the_phase)
{
    form.timer.on_timer = [&] { ++ticks; };
    auto started = Clock::now();
    form.timer.set_interval(50);
    // Faster than the interval, like a player clicking: restarting the wait would starve it.
    while (ticks_due(started, 50) < 8) {
        QTest::qWait(5);
        form.timer.set_interval(50);
    }
    process_events();
    EXPECT_GE(ticks, 7);
    EXPECT_LE(ticks, ticks_due(started, 50));
}

TEST_F(QtRuntimeTest, another_interval_restarts_and_zero_stops)
{
    form.timer.on_timer = [&] { ++ticks; };
    form.timer.set_interval(10);
    ASSERT_TRUE(wait_until([&] { return ticks >= 3; }));
    form.timer.set_interval(0);
    int stopped_at = ticks;
    QTest::qWait(50);
    EXPECT_EQ(ticks, stopped_at);
    form.timer.set_interval(15);
    EXPECT_TRUE(wait_until([&] { return ticks >= stopped_at + 3; }));
}

TEST_F(QtRuntimeTest, a_handler_is_not_reentered_by_its_own_tick_and_gets_the_missed_ticks_after)
{
    int depth = 0;
    int max_depth = 0;
    auto started = Clock::now();
    form.timer.on_timer = [&] {
        max_depth = std::max(max_depth, ++depth);
        if (++ticks == 1) {
            when_modal([&](QWidget& box) {
                QTest::qWait(200);
                press_ok(dynamic_cast<QMessageBox&>(box));
            });
            runtime.message_box("held open", MessageStyle::Plain);
        }
        --depth;
    };
    form.timer.set_interval(20);
    ASSERT_TRUE(wait_until([&] { return ticks >= 2; }));
    int due = ticks_due(started, 20);
    process_events();
    EXPECT_EQ(max_depth, 1);
    EXPECT_GE(ticks, due - 1) << "the ticks that fell due while the box was open come after it";
    EXPECT_GE(ticks, 10);
}

TEST_F(QtRuntimeTest, timers_run_on_inside_a_message_box_and_a_modal_window)
{
    form.timer.on_timer = [&] { ++ticks; };
    form.timer.set_interval(10);
    int during_box = 0;
    when_modal([&](QWidget& box) {
        int before = ticks;
        EXPECT_TRUE(wait_until([&] { return ticks >= before + 3; }));
        during_box = ticks - before;
        press_ok(dynamic_cast<QMessageBox&>(box));
    });
    runtime.message_box("tick on", MessageStyle::Plain);
    EXPECT_GE(during_box, 3);

    DialogForm dialog(runtime);
    int during_modal = 0;
    when_modal([&](QWidget&) {
        int before = ticks;
        EXPECT_TRUE(wait_until([&] { return ticks >= before + 3; }));
        during_modal = ticks - before;
        RealWindow(runtime, dialog).click("ok");
    });
    runtime.show_modal(dialog);
    EXPECT_GE(during_modal, 3);
}

TEST_F(QtRuntimeTest, a_timer_of_a_loaded_form_starts_with_it_and_stops_when_it_is_unloaded)
{
    DialogForm dialog(runtime);
    dialog.timer.set_interval(10);
    dialog.timer.on_timer = [&] { ++ticks; };
    EXPECT_FALSE(runtime.waiting_for_tick()) << "not before the form is loaded";
    when_modal([&](QWidget&) {
        EXPECT_TRUE(wait_until([&] { return ticks >= 2; }));
        RealWindow(runtime, dialog).click("ok");
    });
    runtime.show_modal(dialog);
    int at_unload = ticks;
    QTest::qWait(50);
    EXPECT_EQ(ticks, at_unload);
    EXPECT_FALSE(runtime.waiting_for_tick());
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
        EXPECT_EQ(window.focused_name(), "ok");
        window.key(Qt::Key_Return);
    });
    runtime.show_modal(dialog);
    EXPECT_FALSE(dialog.loaded());
}

// run() on a form of its own, acting from inside the event loop.
class QtRunTest : public testing::Test {
protected:
    qt::QtRuntime runtime;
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
            when_modal([&](QWidget&) { end_now = true; });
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
