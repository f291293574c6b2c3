// The invariants and the handler watch must catch what they are there for: each row puts a sound
// window into a state that no handler brings about, or has a handler do what it may not, and
// expects the fault to be named.

#include "tests/explore/handler_watch.h"
#include "tests/explore/invariants.h"
#include "tests/explore/screen_state.h"
#include "tests/explore/world.h"

#include "resources/time_attack_texts.h"
#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tappaloo::explore {
namespace {

using platform::MessageStyle;

// Plays a world into a sound state of both pages.
void lock_time(World& w, int target_index)
{
    // The target comes first: Command7 locks what Combo6 holds, and the ready state needs a chosen
    // target. ASSERT_TRUE returns from this helper alone, which is why the helper must be void.
    ASSERT_TRUE(w.runtime.choose(w.main.time_page.Combo6, target_index));
    ASSERT_TRUE(w.runtime.click(w.main.time_page.Command7));
}

void run_time(World& w)
{
    lock_time(w, 5); // 100
    ASSERT_TRUE(w.runtime.click(w.main.time_page.Command6));
    w.runtime.advance(610); // ten ticks: one stopwatch second
}

void run_count(World& w)
{
    ASSERT_TRUE(w.runtime.select_tab(w.main.SSTab1, 1));
    // The value sets the gauge's steps, and the row gauge_off_its_steps depends on it: 77 is
    // neither a multiple of 50 nor 15 more than one.
    ASSERT_TRUE(w.runtime.type(w.main.count_page.Combo3, "50"));
    ASSERT_TRUE(w.runtime.click(w.main.count_page.cmb_Setting2));
    ASSERT_TRUE(w.runtime.click(w.main.count_page.cmb_Start2));
    w.runtime.advance(120); // two ticks
}

void run_both(World& w)
{
    run_time(w);
    run_count(w);
}

// reach plays a fresh world to a sound state; fault then writes to the controls directly,
// bypassing the clicks and ticks that would keep them in step.
struct Fault : testing_support::NamedRow {
    std::function<void(World&)> reach;
    std::function<void(app::frm_Main&)> fault;
    std::string named; // a part of the report expected
};

class InvariantsCatch : public testing::TestWithParam<Fault> {};

TEST_P(InvariantsCatch, the_fault)
{
    World world;
    Invariants invariants;
    GetParam().reach(world);
    // The same rules must pass before the fault; otherwise a later violation could stem from reach
    // and the row would prove nothing.
    auto sound = invariants.check(world.main, &world.runtime);
    ASSERT_TRUE(sound.empty()) << "before the fault: " << sound.front();
    // Sets the baseline for the rules on going backwards, such as the fall from 3 clicks to 1.
    invariants.prime(world.main);
    GetParam().fault(world.main);
    auto found = invariants.check(world.main, &world.runtime);
    ASSERT_FALSE(found.empty()) << "the fault went unnoticed";
    // One fault may break several rules, so all reports are joined and searched. pgb_One2 at 15 in
    // a range of 20 fails as a digit, fails for its range, which would have to be 15, and no
    // longer fits Label14.
    std::string all;
    for (const auto& f : found)
        all += f + "\n";
    EXPECT_NE(all.find(GetParam().named), std::string::npos) << all;
}

// Where a label would give the fault away by itself, the row changes it too: clicks_went_back sets
// both pgb_One and Label11 to 1, so the page agrees with itself and only the earlier count of 3
// shows the fault. In stopwatch_went_back the click stays on the bars, so the change does not pass
// for a RESET. Rows with an empty reach start from a new world.
INSTANTIATE_TEST_SUITE_P(
    Faults, InvariantsCatch,
    testing::Values(
        Fault { "bar_past_its_range", run_both, [](app::frm_Main& m) { m.time_page.pgb_One2.set_max(20); m.time_page.pgb_One2.set_value(15); }, "pgb_One2" },
        Fault { "place_past_its_last_digit", run_both, [](app::frm_Main& m) { m.count_page.pgb_Ten.set_value(10); }, "pgb_Ten rests at 10" },
        Fault { "tens_of_seconds_off_their_steps", run_both, [](app::frm_Main& m) { m.time_page.pgb_Sec.set_value(15); }, "pgb_Sec rests at 15" },
        Fault { "top_bar_widened_past_its_value", run_both, [](app::frm_Main& m) { m.count_page.pgb_Hand.set_max(12); }, "pgb_Hand has the range" },
        Fault { "remaining_count_not_what_the_bars_say", run_both, [](app::frm_Main& m) { m.time_page.Label14.set_caption("97"); }, "Label14 reads \"97\"" },
        Fault { "click_total_not_what_the_bars_say", run_both, [](app::frm_Main& m) { m.count_page.Label11.set_caption("2"); }, "Label11 reads \"2\"" },
        Fault { "total_time_not_what_the_bars_say", run_both, [](app::frm_Main& m) { m.time_page.Label22.set_caption("5"); }, "Label22 reads \"5\"" },
        Fault { "resting_total_time_after_ticks", run_both, [](app::frm_Main& m) { m.time_page.Label22.set_caption("Total Time"); }, "Label22 reads \"Total Time\"" },
        Fault { "ticks_on_the_bars_before_a_click", [](World&) {}, [](app::frm_Main& m) { m.time_page.pgb_None2.set_value(3); }, "with the stopwatch at 3 ticks" },
        Fault { "page_in_no_state", [](World&) {}, [](app::frm_Main& m) { m.time_page.Command4.set_enabled(true); }, "the time attack is in no state" },
        Fault { "count_page_in_no_state", run_both, [](app::frm_Main& m) { m.count_page.cmb_Reset2.set_enabled(true); }, "the count attack is in no state" },
        Fault { "stopwatch_at_another_interval", run_both, [](app::frm_Main& m) { m.time_page.Timer3.set_interval(61); }, "the time attack is in no state" },
        Fault { "gauge_off_its_steps", run_both, [](app::frm_Main& m) { m.count_page.Shape2.set_width(77); }, "no whole number of steps" },
        Fault { "gauge_part_way_before_a_click", [](World&) {}, [](app::frm_Main& m) { m.count_page.Shape2.set_width(100); }, "the gauge is 100 wide" },
        Fault { "stopwatch_went_back", run_both, [](app::frm_Main& m) { m.time_page.pgb_None.set_value(0); m.time_page.Label22.set_caption("0"); }, "the stopwatch went back" },
        Fault { "clicks_went_back", [](World& w) { run_both(w); w.runtime.click(w.main.count_page.cmb_Start2); w.runtime.click(w.main.count_page.cmb_Start2); },
                [](app::frm_Main& m) { m.count_page.pgb_One.set_value(1); m.count_page.Label11.set_caption("1"); }, "the count attack's clicks went back from 3 to 1" },
        Fault { "quit_disabled", [](World&) {}, [](app::frm_Main& m) { m.cmb_Close.set_enabled(false); }, "cmb_Close is disabled" },
        Fault { "both_pages_shown", [](World&) {}, [](app::frm_Main& m) { m.SSTab1.page(1).set_visible(true); }, "page 1 visible" },
        Fault { "target_no_entry_of_the_list", [](World&) {}, [](app::frm_Main& m) { m.time_page.Combo6.set_items({ "7" }); m.time_page.Combo6.choose(0); }, "no entry of its list" },
        Fault { "button_caption_overwritten", [](World&) {}, [](app::frm_Main& m) { m.count_page.cmb_Stop2.set_caption("STOP"); }, "cmb_Stop2 reads" }),
    testing_support::row_name);

// A handler that does what its page may not: the watch names it.
struct Misdeed : testing_support::NamedRow {
    std::function<void(app::frm_Main&)> misdeed; // done after STOP's own steps
    std::string named;
};

class HandlerWatchCatches : public testing::TestWithParam<Misdeed> {};

TEST_P(HandlerWatchCatches, the_misdeed)
{
    platform::headless::HeadlessRuntime runtime;
    app::frm_Main main { runtime };
    auto& stop = main.time_page.Command4.on_click;
    // The installed handler is moved into the new one, which takes its place, so STOP still does
    // its own work before the misdeed. This has to come before the watch is built: the watch wraps
    // the handlers it finds, and a misdeed added around it later would run outside the watched
    // call.
    stop = [&main, own = std::move(stop), misdeed = GetParam().misdeed] {
        own();
        misdeed(main);
    };
    HandlerWatch watch(main);
    // The watch learns of a box through this call, made while the box is open and the handler that
    // opened it is still running.
    runtime.on_message = [&](const platform::headless::Message& message) { watch.message_opened(message); };
    runtime.run(main);
    ASSERT_TRUE(runtime.choose(main.time_page.Combo6, 0));
    ASSERT_TRUE(runtime.click(main.time_page.Command7));
    ASSERT_TRUE(runtime.click(main.time_page.Command6));
    // Taking the violations empties the list, so whatever is found later comes from STOP alone;
    // the steps up to here must have caused none.
    ASSERT_TRUE(watch.take_violations().empty());
    ASSERT_TRUE(runtime.click(main.time_page.Command4));
    std::string found;
    for (const auto& v : watch.take_violations())
        found += v + "\n";
    EXPECT_NE(found.find(GetParam().named), std::string::npos) << found;
}

// Each row oversteps in another way: a box that STOP may not open, a write to the count page, and
// a change of the tab, which belongs to neither page.
INSTANTIATE_TEST_SUITE_P(
    Misdeeds, HandlerWatchCatches,
    testing::Values(
        Misdeed { "stop_that_shows_a_message", [](app::frm_Main& m) { m.runtime().message_box("?", MessageStyle::Plain); }, "time attack STOP showed" },
        Misdeed { "stop_that_writes_on_the_other_page", [](app::frm_Main& m) { m.count_page.Label11.set_caption("1"); }, "changed Label11, outside its page" },
        Misdeed { "stop_that_switches_the_tab", [](app::frm_Main& m) { m.SSTab1.set_current(1); }, "outside its page" }),
    testing_support::row_name);

// The exhaustive explorer's step back to a screen: a window put into a screen state behaves
// from then on as the window it was taken from.
TEST(ScreenState, a_restored_screen_behaves_as_the_one_it_was_taken_from)
{
    World played;
    run_both(played);
    played.runtime.advance(37); // the two timers at different phases
    // A restore has to bring back how long each timer still waits as well as its interval, or the
    // ticks of the runs below would fall at different times in the two worlds.
    auto taken = screen_state(played.main, played.runtime);

    World restored;
    restore(restored.main, restored.runtime, taken);
    // Shows that what the snapshot holds comes back unchanged; the run below then shows up
    // anything that the snapshot itself leaves out.
    EXPECT_EQ(screen_state(restored.main, restored.runtime), taken);

    for (World* w : { &played, &restored }) {
        w->runtime.advance(1234);
        ASSERT_TRUE(w->runtime.click(w->main.count_page.cmb_Start2));
        w->runtime.advance(400000); // the gauge fills, the stopwatch overflows
    }
    EXPECT_EQ(first_difference(played.main, screen_state(played.main, played.runtime),
                               screen_state(restored.main, restored.runtime)),
              "");
    EXPECT_EQ(key_of(screen_state(played.main, played.runtime)), key_of(screen_state(restored.main, restored.runtime)));
}

} // namespace
} // namespace tappaloo::explore
