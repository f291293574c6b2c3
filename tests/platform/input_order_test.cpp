// Input against ticks: which of a timer's ticks go before a click that the program gets late.

#include "platform/headless/headless_runtime.h"
#include "platform/input_order.h"
#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace tappaloo::platform {
namespace {

using std::chrono::milliseconds;

// A window with nothing but one timer. The reference is bound after the Form base is constructed,
// so add already has a form to work on.
struct TimerForm : Form {
    explicit TimerForm(Runtime& runtime)
        : Form("TimerForm", runtime, Rect { 0, 0, 3000, 2000 })
    {
    }
    Timer& timer = add<Timer>("timer", *this);
};

struct Case : testing_support::NamedRow {
    std::uint32_t count_at_start; // the millisecond count when the timer started
    // May exceed 200, the moment the program gets to the input; the stamp then lies ahead of the
    // count.
    std::int64_t made_ms;         // the input's stamp, in ms after the start
    int ticks_first;              // the ticks delivered before the input
};

class InputOrderTest : public testing::TestWithParam<Case> {};

// A timer of 60 ms ticks at 60, 120, 180 ms; the program gets to the input at 200 ms.
TEST_P(InputOrderTest, ticks_due_before_the_input_was_made_go_first)
{
    const Case& c = GetParam();
    headless::HeadlessRuntime runtime;
    TimerForm form(runtime);
    int ticks = 0;
    form.timer.on_timer = [&] { ++ticks; };
    form.timer.set_interval(60);
    TickSchedule schedule;
    // Time points are made up from this start, so the test waits for no real time.
    TickSchedule::TimePoint start {};
    schedule.start(form.timer, start);

    // Both sums are taken in 32 bits and wrap past 0xFFFFFFFF to 0, which the last two rows rely
    // on.
    auto stamp = static_cast<std::uint32_t>(c.count_at_start + static_cast<std::uint32_t>(c.made_ms));
    auto count = static_cast<std::uint32_t>(c.count_at_start + 200u);
    schedule.deliver(ticks_before_input(stamp, count, start + milliseconds(200)));

    EXPECT_EQ(ticks, c.ticks_first);
}

// The limit is strict: input made at 60 ms goes before the tick due at 60, input made at 61 after
// it. Where the count wraps, the unsigned difference still gives the age: starting at 0xFFFFFFC0,
// input at 61 ms is stamped 0xFFFFFFFD and the count reads 136, so it is 139 ms old and was made
// at 200 - 139 = 61, after one tick.
INSTANTIATE_TEST_SUITE_P(
    Rows, InputOrderTest,
    testing::Values(Case { "made_before_any_tick", 1'000'000, 30, 0 },
                    Case { "made_a_millisecond_before_a_tick_goes_first", 1'000'000, 59, 0 },
                    Case { "made_in_a_ticks_millisecond_goes_first", 1'000'000, 60, 0 },
                    Case { "made_a_millisecond_after_a_tick_comes_after_it", 1'000'000, 61, 1 },
                    Case { "made_after_two_ticks", 1'000'000, 150, 2 },
                    Case { "made_as_the_program_gets_to_it", 1'000'000, 200, 3 },
                    Case { "stamped_ahead_of_the_count_counts_as_made_now", 1'000'000, 400, 3 },
                    Case { "the_count_wraps_after_the_input", 0xFFFF'FFC0, 61, 1 },
                    Case { "the_count_wraps_between_two_ticks_and_the_input", 0xFFFF'FF7E, 150, 2 }),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

struct StampCase : testing_support::NamedRow {
    std::uint32_t stamp;
    std::uint32_t count;
    bool usable;
};

class UsableStampTest : public testing::TestWithParam<StampCase> {};

// A program that has run for 10 s reads its millisecond count.
TEST_P(UsableStampTest, a_stamp_tells_when_input_was_made_only_on_the_programs_clock)
{
    const StampCase& c = GetParam();
    EXPECT_EQ(usable_stamp(c.stamp, c.count, milliseconds(10'000)), c.usable);
}

// A stamp is usable when its age, count minus stamp in 32 bits, is at most the 10,000 ms the
// program has run: 4,990,000 is exactly that old, 4,989,999 one too many. A stamp one ahead of the
// count gives an age of 4,294,967,295, and the wrapped row an age of 512.
INSTANTIATE_TEST_SUITE_P(
    Rows, UsableStampTest,
    testing::Values(StampCase { "made_now", 5'000'000, 5'000'000, true },
                    StampCase { "made_during_a_stall", 4'992'000, 5'000'000, true },
                    StampCase { "made_as_the_program_started", 4'990'000, 5'000'000, true },
                    StampCase { "no_stamp", 0, 5'000'000, false },
                    StampCase { "older_than_the_program_is_another_clock", 4'989'999, 5'000'000, false },
                    StampCase { "ahead_of_the_clock_is_another_clock", 5'000'001, 5'000'000, false },
                    StampCase { "made_before_the_count_wrapped", 0xFFFF'FF00, 0x0000'0100, true }),
    [](const testing::TestParamInfo<StampCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace tappaloo::platform
