/*
 * Checks that page_state() names a state only when the controls agree with each other. Each row
 * plays the page into a known state through the fixture, confirms that state, then changes a
 * single control directly and expects PageState::None. The four functions before the table are the
 * ways into Open, Ready, Running and Ended, and rows share them.
 */
#include "tests/count_attack/count_attack_fixture.h"

#include "resources/texts.h"
#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tappaloo::count_attack {
namespace {

// Controls put, by hand, into a combination that no handler produces: the page must then be in
// no state at all, which is what the invariant checks look for.
struct Broken : testing_support::NamedRow {
    // Goes through the fixture's actions, while the later change calls a control's setter and so
    // skips the page's own logic.
    std::function<void(CountAttackFixture&)> reach; // plays the page into a sound state
    PageState sound;
    std::function<void(CountAttackPage&)> breaks;
};

class BrokenPage : public CountAttackFixture, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenPage, is_in_no_state)
{
    GetParam().reach(*this);
    // Must hold before the break: were the page already in no state, the last check would pass
    // without proving anything. Comparing names makes a failure readable.
    ASSERT_EQ(state_name(page_state(page)), state_name(GetParam().sound));
    GetParam().breaks(page);
    EXPECT_EQ(state_name(page_state(page)), state_name(PageState::None));
}

// Chooses an entry but leaves the toggle alone, so the page stays Open.
void stay_open(CountAttackFixture& f)
{
    f.choose("50");
}
void lock(CountAttackFixture& f)
{
    f.choose("50");
    f.toggle();
}
// Every path uses the entry 50, which is why an interval of 30 counts as wrong for Running. An
// interval of 50 would suit the entry, yet it is just as wrong in Open and Ended, where the gauge
// must stand still.
void run(CountAttackFixture& f)
{
    f.start_with("50");
}
void end(CountAttackFixture& f)
{
    f.start_with("50");
    f.stop();
}

// The first string of each row fills the NamedRow base, since bases are initialized before
// members, and row_name takes the test's name from the row. Names must therefore be unique within
// the table.
INSTANTIATE_TEST_SUITE_P(
    Combinations, BrokenPage,
    ::testing::Values(
        Broken { "open_with_stop_enabled", stay_open, PageState::Open,
                 [](CountAttackPage& p) { p.cmb_Stop2.set_enabled(true); } },
        Broken { "open_with_only_the_field_locked", stay_open, PageState::Open,
                 [](CountAttackPage& p) { p.Combo3.set_enabled(false); } },
        Broken { "open_with_the_setting_frame_locked", stay_open, PageState::Open,
                 [](CountAttackPage& p) { p.frm_Setting2.set_enabled(false); } },
        Broken { "open_with_the_toggle_disabled", stay_open, PageState::Open,
                 [](CountAttackPage& p) { p.cmb_Setting2.set_enabled(false); } },
        Broken { "open_with_the_gauge_running", stay_open, PageState::Open,
                 [](CountAttackPage& p) { p.Timer2.set_interval(50); } },
        Broken { "ready_with_the_label_enabled", lock, PageState::Ready,
                 [](CountAttackPage& p) { p.Label12.set_enabled(true); } },
        Broken { "ready_with_the_open_caption", lock, PageState::Ready,
                 [](CountAttackPage& p) { p.cmb_Setting2.set_caption(std::string(texts::toggle_open)); } },
        Broken { "running_at_another_interval", run, PageState::Running,
                 [](CountAttackPage& p) { p.Timer2.set_interval(30); } },
        Broken { "running_with_the_toggle_enabled", run, PageState::Running,
                 [](CountAttackPage& p) { p.cmb_Setting2.set_enabled(true); } },
        Broken { "running_with_reset_enabled", run, PageState::Running,
                 [](CountAttackPage& p) { p.cmb_Reset2.set_enabled(true); } },
        Broken { "running_with_a_caption_unlike_either", run, PageState::Running,
                 [](CountAttackPage& p) { p.cmb_Setting2.set_caption("再 設 定 !"); } },
        Broken { "ended_with_the_gauge_running", end, PageState::Ended,
                 [](CountAttackPage& p) { p.Timer2.set_interval(50); } },
        Broken { "ended_with_the_click_enabled", end, PageState::Ended,
                 [](CountAttackPage& p) { p.cmb_Start2.set_enabled(true); } }),
    testing_support::row_name);

} // namespace
} // namespace tappaloo::count_attack
