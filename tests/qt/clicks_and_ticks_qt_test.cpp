// Fast clicks and true ticks in the real window: a double click counts as two clicks, the gauge
// fills on the tick that is due however the clicks and a stall fall (on the fake clock), and one
// real-time smoke test: clicks that arrive from outside at 1000 a second are all counted while
// the stopwatch, on the steady clock, gets every tick that has fallen due, also after the GUI
// thread was held up for half a second. Real time only ever bounds a count there, generously:
// a slow machine delivers ticks late, never fewer than are due once it gets round to them, and
// never one before it is due.

#include "tests/qt/qt_fixture.h"
#include "tests/support/ticks_under_load.h"

#include <QTest>
#include <QWindow>

#include <chrono>
#include <string>

namespace tappaloo::qt_testing {
namespace {

using testing_support::block_the_gui_thread_once_after;
using testing_support::choose;
using testing_support::ClickSource;
using testing_support::run_for;
using testing_support::ticks_due;
using Clock = testing_support::TickClock;

class ClicksAndTicksQtTest : public QtMainFixture {
protected:
    explicit ClicksAndTicksQtTest(Ticks ticks = Ticks::OnAFakeClock)
        : QtMainFixture(ticks)
    {
    }

    QPoint centre_in_window(std::string_view name) { return ui.rect_in_window(name).center(); }

    long stopwatch_ticks() const { return testing_support::stopwatch_ticks(main.time_page); }

    long count_attack_total() const { return std::stol(main.count_page.Label11.caption()); }

    // The count attack locked with an amplification value whose first tick lies weeks away.
    void lock_the_count_attack_for_clicks()
    {
        ui.click_tab("SSTab1", 1);
        main.count_page.Combo3.set_text("2147483647");
        ui.click("cmb_Setting2");
        ASSERT_TRUE(main.count_page.cmb_Start2.enabled());
    }
};

TEST_F(ClicksAndTicksQtTest, presses_within_the_double_click_time_each_count_as_a_click)
{
    choose(main.time_page.Combo6, "20");
    ui.click("Command7");
    // Press and release one millisecond apart, as a fast player or an X client clicks: Qt makes
    // every second press a double click.
    QWindow* window = ui.window()->windowHandle();
    QPoint at = centre_in_window("Command6");
    QPointF global = window->mapToGlobal(QPointF(at));
    int timestamp = QTest::lastMouseTimestamp + 10000;
    for (int i = 0; i < 19; ++i) {
        qt_handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier, ++timestamp);
        qt_handleMouseEvent(window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier, ++timestamp);
    }
    QTest::lastMouseTimestamp = timestamp + 10000;
    process_events();
    EXPECT_EQ(main.time_page.Label14.caption(), "1") << "19 fast clicks leave 1 of 20";
    EXPECT_FALSE(QApplication::activeModalWidget()) << "no record before the 20th click";
}

// On the fake clock: every click assigns the gauge's interval again, which keeps its phase, and
// the ticks missed while the program was held up come at once, none of them early.
TEST_F(ClicksAndTicksQtTest, the_gauge_with_10_fills_on_its_599th_tick_with_clicks_and_a_stall_on_the_way)
{
    ui.click_tab("SSTab1", 1);
    choose(main.count_page.Combo3, "10");
    ui.click("cmb_Setting2");
    long due_at_fill = -1;
    when_modal([&](QWidget& box) {
        due_at_fill = static_cast<long>(clock.elapsed().count()) / 10;
        press_ok(dynamic_cast<QMessageBox&>(box));
    });
    float start_width = main.count_page.Shape2.width();
    ui.click("cmb_Start2");
    long clicks = 1;
    for (int i = 0; i < 50; ++i) {
        pass_time(std::chrono::milliseconds(7));
        ui.click("cmb_Start2");
        ++clicks;
    }
    clock.stall(runtime, std::chrono::milliseconds(500));
    EXPECT_EQ(main.count_page.Shape2.width(), start_width + 10 * 85) << "the 85 ticks due by 850 ms, 50 of them at once";
    ui.click("cmb_Start2");
    ++clicks;
    pass_time(std::chrono::milliseconds(6000));
    EXPECT_EQ(due_at_fill, 599) << "full on the tick due at 5990 ms";
    EXPECT_EQ(main.count_page.Shape2.width(), 5950);
    EXPECT_EQ(count_attack_total(), clicks) << "every click before the gauge filled was counted";
}

// The one real-time test of the runtime's ticks: the real program on the steady clock under load.
class RealTimeSmokeTest : public ClicksAndTicksQtTest {
protected:
    RealTimeSmokeTest()
        : ClicksAndTicksQtTest(Ticks::InRealTime)
    {
    }
};

TEST_F(RealTimeSmokeTest, the_stopwatch_gets_every_tick_due_under_1000_clicks_a_second_and_after_a_blocked_gui_thread)
{
    choose(main.time_page.Combo6, "10000");
    ui.click("Command7");
    auto started = Clock::now();
    ui.click("Command6");
    // The stopwatch runs behind page 1, where the clicks go to the count attack.
    lock_the_count_attack_for_clicks();
    ClickSource clicks(*ui.window()->windowHandle(), centre_in_window("cmb_Start2"));
    block_the_gui_thread_once_after(std::chrono::milliseconds(1500));
    run_for(std::chrono::milliseconds(3500));
    long due_before = ticks_due(started, 60);
    process_events();
    long counted = stopwatch_ticks();
    long due_after = ticks_due(started, 60);
    long sent = clicks.stop();
    process_events();
    EXPECT_GE(counted, due_before - 2) << "the ticks missed while the GUI thread was held up are delivered";
    EXPECT_LE(counted, due_after) << "never a tick before it is due";
    EXPECT_GE(counted, 50);
    EXPECT_EQ(count_attack_total(), sent) << "every click that arrived was counted";
    EXPECT_GE(sent, 1000);
}

} // namespace
} // namespace tappaloo::qt_testing
