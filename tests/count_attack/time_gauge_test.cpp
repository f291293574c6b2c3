/*
 * Pins down the time gauge: each tick of Timer2 comes after as many milliseconds as the chosen
 * entry says and widens Shape2 by the same number, so the width follows elapsed time whatever the
 * step. The measurement ends at the first tick that would bring the width to 6000 or more; the bar
 * is then set to 5950 and the record message appears. Time moves only through advance(), which
 * makes tick counts exact. The later tests add clicks, stopping, tab changes and a time attack
 * running alongside.
 */
#include "tests/count_attack/count_attack_fixture.h"

#include "platform/runtime.h"
#include "tests/support/named_rows.h"
#include "time_attack/page_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tappaloo::count_attack {
namespace {

using platform::MessageStyle;

// How many ticks the gauge takes to fill from its start width, one row per list entry.
struct TickCount : testing_support::NamedRow {
    std::string entry;
    bool after_reset; // from width 0; otherwise the first measurement, from 15
    // The smallest count for which start width plus count times step reaches 6000. Step 10 needs
    // 600 ticks from 0 but 599 from 15, as 15 + 5990 = 6005. For step 20 the head start saves
    // nothing: 15 + 299 * 20 = 5995 is still short, so both rows say 300.
    int ticks;
};

class GaugeTicks : public CountAttackFixture, public ::testing::WithParamInterface<TickCount> {};

TEST_P(GaugeTicks, fill_the_gauge_at_their_count)
{
    const auto& row = GetParam();
    // A full measurement and a reset come first, because the width is 0 only after a reset; a
    // fresh page starts at 15.
    if (row.after_reset)
        measure_and_reset(row.entry);
    float start_width = row.after_reset ? 0.0f : 15.0f;
    int step = std::stoi(row.entry);

    start_with(row.entry);
    auto clicked_at = runtime.now();
    int ticks = 0;
    // The bound turns a gauge that never ends into a failed count instead of an endless loop.
    while (runtime.messages().empty() && ticks < 10000) {
        // Exact comparison of floats works here, since whole numbers of this size have exact float
        // values.
        ASSERT_EQ(page.Shape2.width(), start_width + static_cast<float>(ticks * step)) << "after tick " << ticks;
        advance(step);
        ++ticks;
    }
    EXPECT_EQ(ticks, row.ticks);
    EXPECT_EQ(runtime.now() - clicked_at, static_cast<std::int64_t>(ticks) * step);
    // The end sets this width whatever the last step reached: with step 10 from 0 the bar goes
    // back from 5990.
    EXPECT_EQ(page.Shape2.width(), 5950);
    EXPECT_EQ(page_state(page), PageState::Ended);
    ASSERT_EQ(runtime.messages().size(), 1u);
    // The click that starts the measurement counts too, so a run with no further click records 1.
    EXPECT_EQ(runtime.messages()[0].text, "あなたの記録は 1回 です。");
    EXPECT_EQ(runtime.messages()[0].style, MessageStyle::Plain);
}

INSTANTIATE_TEST_SUITE_P(
    ListEntries, GaugeTicks,
    ::testing::Values(TickCount { "step_10_after_reset", "10", true, 600 },
                      TickCount { "step_10_at_program_start", "10", false, 599 },
                      TickCount { "step_20_after_reset", "20", true, 300 },
                      TickCount { "step_20_at_program_start", "20", false, 300 },
                      TickCount { "step_30_after_reset", "30", true, 200 },
                      TickCount { "step_30_at_program_start", "30", false, 200 },
                      TickCount { "step_50_after_reset", "50", true, 120 },
                      TickCount { "step_50_at_program_start", "50", false, 120 },
                      TickCount { "step_70_after_reset", "70", true, 86 },
                      TickCount { "step_70_at_program_start", "70", false, 86 },
                      TickCount { "step_100_after_reset", "100", true, 60 },
                      TickCount { "step_100_at_program_start", "100", false, 60 },
                      TickCount { "step_120_after_reset", "120", true, 50 },
                      TickCount { "step_120_at_program_start", "120", false, 50 },
                      TickCount { "step_150_after_reset", "150", true, 40 },
                      TickCount { "step_150_at_program_start", "150", false, 40 },
                      TickCount { "step_200_after_reset", "200", true, 30 },
                      TickCount { "step_200_at_program_start", "200", false, 30 }),
    testing_support::row_name);

// The last ticks before the end, where the test of the remaining length decides.
struct GaugeEnd : testing_support::NamedRow {
    std::string entry;
    // Counted from a width of 0, so the width before the end is this number times the step. It is
    // 0 where the very first tick ends the run.
    int last_running_tick;
    float width_before_end;
};

class GaugeEnds : public CountAttackFixture, public ::testing::WithParamInterface<GaugeEnd> {};

TEST_P(GaugeEnds, at_the_tick_whose_remaining_length_is_not_above_zero)
{
    const auto& row = GetParam();
    measure_and_reset(row.entry);
    int step = std::stoi(row.entry);
    start_with(row.entry);

    // For step 6001 this advances by 0 and checks the page just after the start.
    advance(static_cast<std::int64_t>(row.last_running_tick) * step);
    EXPECT_EQ(page.Shape2.width(), row.width_before_end);
    EXPECT_EQ(page_state(page), PageState::Running);
    EXPECT_TRUE(runtime.messages().empty());

    // While the record message is open the page already shows its end.
    const Shown ended { row.entry, "1", 1, 0, 0, 5950 };
    bool seen = false;
    runtime.on_message = [&](const auto&) {
        // Runs inside advance(), while the message is up, so it fails if the page is brought to
        // its end only after the message closes. The same check follows once more after the
        // message.
        expect_page(PageState::Ended, ended);
        seen = true;
    };
    // One millisecond short of the final tick, to prove the end is not early; with step 1 this
    // advances by 0.
    advance(step - 1);
    EXPECT_FALSE(seen) << "the end came before its tick";
    advance(1);
    ASSERT_TRUE(seen) << "no end at tick " << row.last_running_tick + 1;
    expect_page(PageState::Ended, ended);
}

// Rows on both sides of the limit: 59 * 100 leaves 100 and runs on, while tick 60 leaves exactly 0
// and ends. Step 1 still runs at 5999 with 1 left. Step 7 never meets 6000: 857 * 7 = 5999, then
// 6006.
INSTANTIATE_TEST_SUITE_P(Boundaries, GaugeEnds,
                         ::testing::Values(GaugeEnd { "step_100_exactly_6000_at_tick_60", "100", 59, 5900 },
                                           GaugeEnd { "step_70_past_6000_at_tick_86", "70", 85, 5950 },
                                           GaugeEnd { "step_10_past_6000_at_tick_600", "10", 599, 5990 },
                                           GaugeEnd { "step_1_one_short_runs_on", "1", 5999, 5999 },
                                           GaugeEnd { "step_7_past_6000_at_tick_858", "7", 857, 5999 },
                                           GaugeEnd { "step_6001_past_6000_at_the_first_tick", "6001", 0, 0 }),
                         testing_support::row_name);

TEST_F(CountAttackFixture, the_first_measurement_of_ten_ends_at_tick_599)
{
    start_with("10");
    // 15 + 598 * 10 = 5995 leaves 5, less than a step but still above zero, so one more tick is
    // needed.
    advance(598 * 10);
    EXPECT_EQ(page.Shape2.width(), 5995);
    EXPECT_TRUE(runtime.messages().empty());
    advance(10);
    EXPECT_EQ(page_state(page), PageState::Ended);
    EXPECT_EQ(runtime.messages().size(), 1u);
}

TEST_F(CountAttackFixture, clicks_faster_than_the_interval_do_not_hold_the_gauge_back)
{
    start_with("100");
    // Ten clicks fall within each 100 ms interval. If a click restarted the timer, no tick would
    // ever come; instead ten ticks pass in the 1000 ms. The total is 100 clicks plus the one that
    // started the run.
    for (int ms = 0; ms < 1000; ms += 10) {
        click();
        advance(10);
    }
    EXPECT_EQ(page.Shape2.width(), 15 + 10 * 100);
    EXPECT_EQ(page.Label11.caption(), "101");
}

TEST_F(CountAttackFixture, no_click_counts_while_the_record_is_shown_or_after_it)
{
    start_with("200");
    click(56);
    // Starts as true so that the test also fails if the message never comes and the handler never
    // runs.
    bool click_taken = true;
    runtime.on_message = [&](const auto&) { click_taken = runtime.click(page.cmb_Start2); };
    // Ends exactly on tick 30: 15 + 29 * 200 = 5815 still runs, and the next step gives 6015.
    advance(6000);
    EXPECT_FALSE(click_taken);
    ASSERT_EQ(runtime.messages().size(), 1u);
    EXPECT_EQ(runtime.messages()[0].text, "あなたの記録は 57回 です。");
    EXPECT_FALSE(runtime.click(page.cmb_Start2));
    EXPECT_EQ(page.Label11.caption(), "57");
}

TEST_F(CountAttackFixture, stop_part_way_keeps_the_bar_and_reset_empties_it)
{
    start_with("30");
    advance(30 * 42);
    stop();
    EXPECT_EQ(page.Shape2.width(), 15 + 30 * 42);
    // Ten times the length of a full run, so a timer left going would have moved the bar and
    // raised the message.
    advance(60000);
    EXPECT_EQ(page.Shape2.width(), 15 + 30 * 42);
    EXPECT_TRUE(runtime.messages().empty());
    reset();
    EXPECT_EQ(page.Shape2.width(), 0);
}

TEST_F(CountAttackFixture, the_gauge_runs_on_while_page_zero_is_in_front)
{
    start_with("100");
    click(4);
    ASSERT_TRUE(runtime.select_tab(main.SSTab1, 0));
    EXPECT_FALSE(page.cmb_Start2.is_shown());
    EXPECT_FALSE(runtime.click(page.cmb_Start2)) << "a page not in front cannot be clicked";
    // Thirty ticks of 100 on top of 15 give 3015; the second half brings 6015 and the end, all
    // with the other tab in front.
    advance(3000);
    EXPECT_EQ(page.Shape2.width(), 3015);
    EXPECT_EQ(page_state(page), PageState::Running);
    advance(3000);
    ASSERT_EQ(runtime.messages().size(), 1u);
    EXPECT_EQ(runtime.messages()[0].text, "あなたの記録は 5回 です。");
    EXPECT_EQ(page_state(page), PageState::Ended);
    ASSERT_TRUE(runtime.select_tab(main.SSTab1, 1));
    expect_page(PageState::Ended, { "100", "5", 5, 0, 0, 5950 });
}

TEST_F(CountAttackFixture, a_time_attack_and_a_count_attack_run_at_the_same_time)
{
    auto& time_page = main.time_page;
    ASSERT_TRUE(runtime.select_tab(main.SSTab1, 0));
    const auto& targets = time_page.Combo6.items();
    auto hundred = std::find(targets.begin(), targets.end(), "100");
    // Checked before the index is worked out, since the end iterator would give a position one
    // past the list.
    ASSERT_NE(hundred, targets.end());
    ASSERT_TRUE(runtime.choose(time_page.Combo6, static_cast<int>(hundred - targets.begin())));
    ASSERT_TRUE(runtime.click(time_page.Command7));
    ASSERT_TRUE(runtime.click(time_page.Command6));

    ASSERT_TRUE(runtime.select_tab(main.SSTab1, 1));
    start_with("50");
    click(9);
    // Both timers share the same simulated time: 3000 ms are 60 gauge ticks of 50 and 50 stopwatch
    // ticks of 60 ms.
    advance(3000);
    EXPECT_EQ(page.Shape2.width(), 3015);
    EXPECT_EQ(page_state(page), PageState::Running);
    EXPECT_EQ(time_page.Label22.caption(), "5") << "50 stopwatch ticks make 5 seconds";
    EXPECT_EQ(time_attack::page_state(time_page), time_attack::PageState::Running);

    // The gauge fills while the time attack is in front and goes on.
    ASSERT_TRUE(runtime.select_tab(main.SSTab1, 0));
    // With the click that started the time attack this makes 50 of the 100 needed, so it is still
    // running when the gauge ends.
    for (int i = 0; i < 49; ++i)
        ASSERT_TRUE(runtime.click(time_page.Command6));
    advance(3000);
    ASSERT_EQ(runtime.messages().size(), 1u);
    EXPECT_EQ(runtime.messages()[0].text, "あなたの記録は 10回 です。");
    EXPECT_EQ(page_state(page), PageState::Ended);
    EXPECT_EQ(time_attack::page_state(time_page), time_attack::PageState::Running);
    EXPECT_EQ(time_page.Label14.caption(), "50");

    // The last of these is click 100 and finishes the time attack. No time passes meanwhile, so
    // its record is the 6000 ms already gone: 100 stopwatch ticks, or 10 seconds as the page
    // counts them.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(runtime.click(time_page.Command6));
    ASSERT_EQ(runtime.messages().size(), 2u);
    EXPECT_EQ(runtime.messages()[1].text, "あなたの記録は 10Sec. です。");
    EXPECT_EQ(time_attack::page_state(time_page), time_attack::PageState::Finished);
    // Ten clicks show as 0 on the ones bar and 1 on the tens bar, and the finished time attack has
    // left them alone.
    expect_page(PageState::Ended, { "50", "10", 0, 1, 0, 5950 });
}

TEST_F(CountAttackFixture, switching_pages_changes_nothing_here)
{
    start_with("50");
    click(12);
    // No time is advanced between the two snapshots, so no tick can widen the bar and any
    // difference comes from the tab changes.
    auto before = snapshot(page);
    ASSERT_TRUE(runtime.select_tab(main.SSTab1, 0));
    ASSERT_TRUE(runtime.select_tab(main.SSTab1, 1));
    EXPECT_EQ(snapshot(page), before);
}

} // namespace
} // namespace tappaloo::count_attack
