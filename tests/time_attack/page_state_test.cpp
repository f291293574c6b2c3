/*
 * Checks that page_state answers None for control combinations that match no state of the page.
 * Each row names a genuine state, which reach brings about through clicks and ticks, and a fault,
 * which then sets controls directly, past the handlers. The starting state is confirmed before the
 * fault is applied.
 */
#include "tests/time_attack/time_attack_fixture.h"

#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tappaloo::time_attack {
namespace {

// Control combinations that no handler can bring about are no state of the page: an
// invariant check must be able to tell them from the six states.
struct FaultCase : testing_support::NamedRow {
    PageState from;
    std::function<void(TimeAttackPage&)> fault;
};

class PageStateTest : public TimeAttackFixture, public testing::WithParamInterface<FaultCase> {
protected:
    void reach(PageState state)
    {
        switch (state) {
        case PageState::Open: return;
        case PageState::Ready: lock("100"); return;
        case PageState::Running:
            lock("100");
            click_times(1);
            return;
        case PageState::Overflowed:
            lock("100");
            click_times(1);
            // Ten ticks make a shown second, so 6000 ticks make 600 seconds, the ten minutes at
            // which the stopwatch stops itself. The run must already be started by a click.
            runtime.advance(6000 * stopwatch_interval);
            return;
        case PageState::Stopped:
            lock("100");
            click_times(1);
            ASSERT_TRUE(runtime.click(page.Command4));
            return;
        case PageState::Finished:
            lock("10");
            // The tenth click reaches the target and finishes the run by itself, without STOP.
            click_times(10);
            return;
        // Only completes the switch: the page stays Open, so a row starting from None would fail
        // the check before its fault.
        case PageState::None: return;
        }
    }
};

TEST_P(PageStateTest, a_fault_is_no_state)
{
    const auto& c = GetParam();
    reach(c.from);
    // Ends the test if reach did not arrive. A page already in None would otherwise pass the last
    // check without the fault having done anything.
    ASSERT_EQ(page_state(page), c.from) << "before the fault";
    c.fault(page);
    EXPECT_EQ(state_name(page_state(page)), state_name(PageState::None));
}

// Most rows change one control. Stopping Timer3 in Running after a single click leaves the same
// buttons and captions as Overflowed, so page_state has to look further, at the time reached, to
// answer None.
INSTANTIATE_TEST_SUITE_P(
    Faults, PageStateTest,
    testing::Values(
        FaultCase { "settings_group_split", PageState::Open, [](TimeAttackPage& p) { p.Frame4.set_enabled(false); } },
        FaultCase { "label13_apart_from_the_group", PageState::Ready, [](TimeAttackPage& p) { p.Label13.set_enabled(true); } },
        FaultCase { "open_with_the_click_button_enabled", PageState::Open, [](TimeAttackPage& p) { p.Command6.set_enabled(true); } },
        FaultCase { "open_with_the_stopwatch_running", PageState::Open, [](TimeAttackPage& p) { p.Timer3.set_interval(60); } },
        FaultCase { "caption_of_neither_kind", PageState::Ready, [](TimeAttackPage& p) { p.Command7.set_caption("?"); } },
        FaultCase { "ready_with_stop_enabled", PageState::Ready, [](TimeAttackPage& p) { p.Command4.set_enabled(true); } },
        FaultCase { "running_without_stop", PageState::Running, [](TimeAttackPage& p) { p.Command4.set_enabled(false); } },
        FaultCase { "running_with_reset_enabled", PageState::Running, [](TimeAttackPage& p) { p.Command5.set_enabled(true); } },
        FaultCase { "running_at_another_interval", PageState::Running, [](TimeAttackPage& p) { p.Timer3.set_interval(100); } },
        FaultCase { "stopwatch_stopped_below_ten_minutes_while_clicks_count", PageState::Running, [](TimeAttackPage& p) { p.Timer3.set_interval(0); } },
        FaultCase { "overflowed_with_the_settings_open", PageState::Overflowed, [](TimeAttackPage& p) { p.Combo6.set_enabled(true); p.Frame4.set_enabled(true); p.Label13.set_enabled(true); } },
        FaultCase { "stopped_with_the_stopwatch_running", PageState::Stopped, [](TimeAttackPage& p) { p.Timer3.set_interval(60); } },
        FaultCase { "stopped_with_the_toggle_enabled", PageState::Stopped, [](TimeAttackPage& p) { p.Command7.set_enabled(true); } },
        FaultCase { "finished_with_the_click_button_enabled", PageState::Finished, [](TimeAttackPage& p) { p.Command6.set_enabled(true); } }),
    testing_support::row_name);

} // namespace
} // namespace tappaloo::time_attack
