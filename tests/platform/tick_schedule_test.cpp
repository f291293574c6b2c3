/*
 * Drives a tick schedule by hand: every time is passed in as a point after t0, so nothing waits
 * and no clock is read. A timer holds its interval and handler, the schedule holds when it is next
 * due, and deliver() calls the handlers of the ticks due up to the given time and returns their
 * number. Handlers may call back into the schedule while deliver() is running, which is how nested
 * loops and timers that stop or restart themselves are tested.
 */
#include "platform/tick_schedule.h"

#include "platform/form.h"
#include "platform/headless/headless_runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tappaloo::platform {
namespace {

using namespace std::chrono_literals;
using TimePoint = TickSchedule::TimePoint;

// Two timers on a form that is never loaded: the schedule under test is their only clock.
struct TimerForm : Form {
    explicit TimerForm(Runtime& runtime)
        : Form("TimerForm", runtime, Rect { 0, 0, 1500, 1500 })
    {
    }
    Timer& a = add<Timer>("a", *this);
    Timer& b = add<Timer>("b", *this);
};

class TickScheduleTest : public testing::Test {
protected:
    // Needed only to construct the form. It is never run or advanced.
    headless::HeadlessRuntime runtime;
    TimerForm form { runtime };
    TickSchedule schedule;
    // An hour past the epoch, so no time used here equals a default-constructed TimePoint.
    TimePoint t0 = TimePoint {} + 1h;
    std::vector<std::string> calls;

    TimePoint at(std::chrono::milliseconds ms) const { return t0 + ms; }
    // Keeps the bare pointer to the name, so it must outlive the timer's handler; the tests pass
    // string literals.
    void record(Timer& timer, const char* name)
    {
        timer.on_timer = [this, name] { calls.push_back(name); };
    }
    void start(Timer& timer, int interval, std::chrono::milliseconds when = 0ms)
    {
        // The interval must be set first: the schedule is handed only the timer and the start
        // time, and has to find the interval in the timer.
        timer.set_interval(interval);
        schedule.start(timer, at(when));
    }
};

TEST_F(TickScheduleTest, ticks_fall_due_at_start_plus_whole_intervals)
{
    record(form.a, "a");
    start(form.a, 60, 5ms);
    EXPECT_EQ(schedule.deliver(at(64ms)), 0) << "a millisecond before the first tick";
    EXPECT_EQ(schedule.deliver(at(65ms)), 1);
    EXPECT_EQ(schedule.due(form.a), at(125ms));
    EXPECT_EQ(schedule.deliver(at(124ms)), 0);
    EXPECT_EQ(schedule.deliver(at(125ms)), 1);
}

TEST_F(TickScheduleTest, a_late_delivery_brings_every_missed_tick_and_keeps_the_phase)
{
    record(form.a, "a");
    start(form.a, 60);
    EXPECT_EQ(schedule.deliver(at(1000ms)), 16) << "16 ticks fell due in 1000 ms";
    // The 16th tick fell at 960 ms, so the next is at 1020. Counting from the late delivery would
    // give 1060.
    EXPECT_EQ(schedule.due(form.a), at(1020ms)) << "the next tick stays on the 60 ms grid";
}

TEST_F(TickScheduleTest, missed_ticks_of_two_timers_come_in_time_order_ties_in_start_order)
{
    record(form.a, "a");
    record(form.b, "b");
    start(form.a, 30);
    start(form.b, 20);
    schedule.deliver(at(60ms));
    // That is b at 20, a at 30, b at 40, then both at 60, where a goes first because it was
    // started first.
    EXPECT_EQ(calls, (std::vector<std::string> { "b", "a", "b", "a", "b" }));
}

TEST_F(TickScheduleTest, a_running_handler_is_not_reentered_and_its_ticks_come_after)
{
    int depth = 0;
    int max_depth = 0;
    int a_calls = 0;
    form.a.on_timer = [&] {
        ++a_calls;
        max_depth = std::max(max_depth, ++depth);
        if (a_calls == 1) {
            // A message box held open by the handler: a nested loop delivers what is due.
            EXPECT_EQ(schedule.deliver(at(100ms)), 0);
            EXPECT_FALSE(schedule.next_due()) << "nothing else can be delivered meanwhile";
        }
        --depth;
    };
    start(form.a, 10);
    // The tick at 20 ms is not due by the time given here, so this call counts one although the
    // nested one asked for 100 ms.
    EXPECT_EQ(schedule.deliver(at(10ms)), 1);
    EXPECT_EQ(schedule.next_due(), at(20ms)) << "the tick missed meanwhile is due at once";
    // The ticks from 20 to 100 ms, none lost to the nested call that could not deliver them.
    EXPECT_EQ(schedule.deliver(at(100ms)), 9);
    EXPECT_EQ(a_calls, 10) << "one call per tick of the 100 ms";
    EXPECT_EQ(max_depth, 1);
}

TEST_F(TickScheduleTest, other_timers_tick_while_one_handler_runs)
{
    record(form.b, "b");
    int b_during_a = 0;
    form.a.on_timer = [&] {
        // Only b can tick in here, as a's handler is running. The next tick of b, at 51 ms, lies
        // beyond the time given.
        schedule.deliver(at(50ms));
        b_during_a = static_cast<int>(calls.size());
    };
    start(form.a, 10);
    start(form.b, 10, 1ms);
    schedule.deliver(at(10ms));
    EXPECT_EQ(b_during_a, 4) << "b at 11, 21, 31 and 41 ms";
}

TEST_F(TickScheduleTest, a_handler_that_stops_or_restarts_its_timer_overrides_the_booking)
{
    form.a.on_timer = [&] {
        form.a.set_interval(0);
        schedule.stop(form.a);
    };
    form.b.on_timer = [&] {
        form.b.set_interval(25);
        schedule.start(form.b, at(10ms));
    };
    start(form.a, 10);
    start(form.b, 10);
    // Both ticks count, though each handler changed its own timer. The restart at 10 ms with an
    // interval of 25 gives 35, not the 20 of the old interval.
    EXPECT_EQ(schedule.deliver(at(10ms)), 2);
    EXPECT_FALSE(schedule.running(form.a));
    EXPECT_EQ(schedule.due(form.b), at(35ms));
}

TEST_F(TickScheduleTest, stopping_a_form_stops_all_its_timers)
{
    start(form.a, 10);
    start(form.b, 20);
    schedule.stop_form(form);
    EXPECT_FALSE(schedule.next_due());
    EXPECT_EQ(schedule.deliver(at(1000ms)), 0);
}

} // namespace
} // namespace tappaloo::platform
