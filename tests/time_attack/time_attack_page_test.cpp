/*
 * Plays the click-counting page on the headless runtime and compares its controls, labels, bars
 * and messages with the values the rules give. PageDefinition looks at the main window before its
 * load; the PageTest cases start from a loaded window and drive it by clicks, choices and a clock
 * that moves only when a test advances it. A measurement goes from Open to Ready when a target is
 * locked, to Running on the first click, then to Finished, Stopped or Overflowed, and RESET leads
 * back to Open. Since time and clicks are separate steps, their order within a test decides which
 * tick falls before which click.
 */
#include "tests/time_attack/time_attack_fixture.h"

#include "platform/headless/headless_runtime.h"
#include "tests/support/definition_table.h"
#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tappaloo::time_attack {
namespace {

using PageTest = TimeAttackFixture;
using platform::Alignment;
using platform::ControlKind;
using testing_support::ControlDefinition;

// Belongs to the two unit labels beside the bars, Label19 and Label20. Label26 also reads "Sec."
// but is defined without this font, so the two must not be merged into one look.
const platform::Font unit_font { .face = "ＭＳ Ｐゴシック", .points = 12, .japanese_charset = true };

// Every control of the page in the order of its definition, with the texts as the page shows
// them, character for character.
// clang-format off
const std::vector<ControlDefinition> definition {
    { "Frame5", "SSTab1.page0", ControlKind::Frame, { 120, 480, 3375, 2415 }, " C L I C K 回 数" },
    { "Label24", "Frame5", ControlKind::Label, { 120, 240, 735, 255 }, "万の位：", { .transparent = true } },
    { "pgb_Mil2", "Frame5", ControlKind::ProgressBar, { 840, 240, 2415, 135 } },
    { "Label23", "Frame5", ControlKind::Label, { 120, 480, 735, 255 }, "千の位：" },
    { "pgb_Sen2", "Frame5", ControlKind::ProgressBar, { 840, 360, 2415, 375 } },
    { "Label18", "Frame5", ControlKind::Label, { 120, 840, 735, 255 }, "百の位：" },
    { "pgb_Hand2", "Frame5", ControlKind::ProgressBar, { 840, 720, 2415, 375 } },
    { "Label17", "Frame5", ControlKind::Label, { 120, 1200, 735, 255 }, "十の位：" },
    { "pgb_Ten2", "Frame5", ControlKind::ProgressBar, { 840, 1080, 2415, 375 } },
    { "Label16", "Frame5", ControlKind::Label, { 120, 1560, 735, 255 }, "一の位：" },
    { "pgb_One2", "Frame5", ControlKind::ProgressBar, { 840, 1440, 2415, 375 } },
    { "Line2", "Frame5", ControlKind::Line, { 120, 1920, 3120, 0 } },
    { "Label15", "Frame5", ControlKind::Label, { 90, 2040, 975, 255 }, "残り回数：", { .transparent = true } },
    { "Label14", "Frame5", ControlKind::Label, { 840, 2040, 2415, 255 }, "残り回数",
      { .single_border = true, .alignment = Alignment::Centre } },
    { "Frame6", "SSTab1.page0", ControlKind::Frame, { 3600, 480, 2775, 2415 }, "タイムゲージ" },
    { "Timer3", "Frame6", ControlKind::Timer, { 0, 0, 0, 0 } },
    { "Shape3", "Frame6", ControlKind::Shape, { 143, 277, 15, 340 } },
    { "pgb_Min", "Frame6", ControlKind::ProgressBar, { 120, 240, 2415, 375 } },
    { "Label19", "Frame6", ControlKind::Label, { 2160, 600, 375, 255 }, "Min.", { .font = unit_font } },
    { "pgb_Sec", "Frame6", ControlKind::ProgressBar, { 120, 960, 1500, 375 } },
    { "Label20", "Frame6", ControlKind::Label, { 1680, 1080, 495, 255 }, "Sec.", { .font = unit_font } },
    { "pgb_None", "Frame6", ControlKind::ProgressBar, { 120, 1440, 2415, 135 } },
    { "pgb_None2", "Frame6", ControlKind::ProgressBar, { 120, 1680, 2415, 135 } },
    { "Line3", "Frame6", ControlKind::Line, { 120, 1920, 2520, 0 } },
    { "Label21", "Frame6", ControlKind::Label, { 120, 2040, 735, 255 }, "合 計\u3000：" },
    { "Label22", "Frame6", ControlKind::Label, { 840, 2040, 1335, 255 }, "Total Time",
      { .single_border = true, .alignment = Alignment::Centre } },
    { "Label26", "Frame6", ControlKind::Label, { 2280, 2100, 375, 255 }, "Sec." },
    { "Command6", "SSTab1.page0", ControlKind::CommandButton, { 120, 3000, 2655, 1455 }, "C L I C K !" },
    { "Command4", "SSTab1.page0", ControlKind::CommandButton, { 2880, 3000, 1095, 375 }, "S T O P !" },
    { "Command5", "SSTab1.page0", ControlKind::CommandButton, { 2880, 3480, 1095, 375 }, "R E S E T !" },
    { "Frame4", "SSTab1.page0", ControlKind::Frame, { 4080, 3000, 2295, 615 }, "総クリック回数設定" },
    { "Label13", "Frame4", ControlKind::Label, { 240, 290, 735, 255 }, "設定値：" },
    { "Combo6", "Frame4", ControlKind::ComboBox, { 960, 240, 1095, 300 } },
    { "Command7", "SSTab1.page0", ControlKind::CommandButton, { 4080, 3720, 2295, 255 }, "設 定 完 了 ！" },
    { "cmb_exp_Time", "SSTab1.page0", ControlKind::CommandButton, { 5040, 4080, 1335, 375 }, "cmb_exp_Time" },
};
// clang-format on

// The main window as defined, before its load.
class PageDefinition : public testing::Test {
protected:
    // The order of these three members matters: the window is built on the runtime and page is a
    // reference into the window, so each needs the one above it to exist first and to be destroyed
    // after it.
    platform::headless::HeadlessRuntime runtime;
    app::frm_Main main { runtime };
    TimeAttackPage& page = main.time_page;
};

TEST_F(PageDefinition, every_control_has_its_place_caption_and_look)
{
    // The window is not loaded here, so cmb_exp_Time still has its own name as caption, as in the
    // table. The load replaces that text, which opens_with_nothing_chosen_and_every_bar_empty
    // checks.
    testing_support::expect_controls_as_defined(main.SSTab1.page(0), definition);
}

TEST_F(PageDefinition, the_list_offers_the_targets_the_shape_its_colour_the_bars_their_ranges)
{
    // A drop-down list takes only its own entries, so no target outside the 18 below can be typed
    // in.
    EXPECT_EQ(page.Combo6.style(), platform::ComboStyle::DropDownList);
    // clang-format off
    EXPECT_EQ(page.Combo6.items(), (std::vector<std::string> { "10", "20", "30", "50", "75", "100", "120", "150", "180",
                                                               "200", "250", "300", "500", "1000", "2000", "5000",
                                                               "8000", "10000" }));
    // clang-format on
    EXPECT_EQ(page.Shape3.fill(), platform::SystemColour::ActiveTitleBar);
    // pgb_Sec is left out because it has another range. The others show one digit each, and 10 is
    // also the value pgb_Min reaches at the overflow.
    for (const auto* bar : { &page.pgb_One2, &page.pgb_Ten2, &page.pgb_Hand2, &page.pgb_Sen2, &page.pgb_Mil2,
                             &page.pgb_None2, &page.pgb_None, &page.pgb_Min })
        EXPECT_EQ(bar->max(), 10) << bar->name() << " takes the range of its digit";
    // This bar moves in steps of ten seconds rather than by digit: 12 seconds put it at 10, and 50
    // is the highest value seen before the carry into the minutes empties it.
    EXPECT_EQ(page.pgb_Sec.max(), 60) << "the tens of seconds";
}

// One stopwatch minute is 600 ticks of 60 ms.
constexpr std::int64_t ticks(std::int64_t n)
{
    // Turns a number of ticks into milliseconds for advance(). Ten ticks make one stopwatch
    // second, so ticks(13) is 780 ms and shows as 1.3 seconds. Subtracting 1 from the result stops
    // just short of the last tick.
    return n * stopwatch_interval;
}

TEST_F(PageTest, opens_with_nothing_chosen_and_every_bar_empty)
{
    expect_state(PageState::Open);
    expect_labels(texts::time_attack::remaining_at_rest, texts::time_attack::total_time_at_rest);
    // Clicks are listed from the ones up to the ten thousands, and the stopwatch below from tenths
    // of a second through seconds and tens of seconds to minutes.
    expect_clicks({ 0, 0, 0, 0, 0 });
    expect_stopwatch({ 0, 0, 0, 0 });
    EXPECT_EQ(page.Combo6.text(), "");
    // The text and the index are checked separately: -1 means no entry is selected, which is what
    // makes the toggle warn in the next test.
    EXPECT_EQ(page.Combo6.list_index(), -1);
    EXPECT_EQ(page.cmb_exp_Time.caption(), "説 明") << "the main window's load sets it";
    // click() returns false for a button that cannot be pressed, so tests use it both to act and
    // to check that an action is refused.
    EXPECT_FALSE(runtime.click(page.Command6)) << "the click button starts disabled";
}

TEST_F(PageTest, toggle_with_nothing_chosen_warns_and_stays_open)
{
    ASSERT_TRUE(runtime.click(page.Command7));
    expect_messages({ missing_target() });
    expect_state(PageState::Open);
    expect_labels(texts::time_attack::remaining_at_rest, texts::time_attack::total_time_at_rest);
}

TEST_F(PageTest, lock_and_unlock_keep_the_locked_target_in_label14)
{
    lock("100");
    expect_state(PageState::Ready);
    expect_labels("100", texts::time_attack::total_time_at_rest);
    EXPECT_FALSE(runtime.choose(page.Combo6, target_index("10"))) << "the target is locked";

    // The second press of the same button unlocks. Label14 keeps "100" instead of going back to
    // its resting text; only RESET or a new lock changes it.
    ASSERT_TRUE(runtime.click(page.Command7));
    expect_state(PageState::Open);
    expect_labels("100", texts::time_attack::total_time_at_rest);
    EXPECT_FALSE(runtime.click(page.Command6));

    // Locking again after an unlock takes the new choice, so nothing of the earlier "100" may
    // survive in the label.
    lock("10");
    expect_state(PageState::Ready);
    expect_labels("10", texts::time_attack::total_time_at_rest);
    EXPECT_TRUE(runtime.messages().empty());
}

TEST_F(PageTest, target_10_finishes_on_the_tenth_click)
{
    lock("10");
    ASSERT_TRUE(runtime.click(page.Command6));
    expect_state(PageState::Running);
    expect_labels("9", texts::time_attack::total_time_at_rest);
    // From here until RESET the target cannot be unlocked, so the remaining count and the target
    // it started from stay in step.
    EXPECT_FALSE(runtime.click(page.Command7)) << "the first click disables the toggle";

    // A click every 30 ms: the stopwatch ticks on the way.
    for (int n = 2; n <= 9; ++n) {
        // The wait comes before the click, so the ninth click falls at 240 ms and the tenth, after
        // one more wait below, at 270 ms.
        runtime.advance(30);
        ASSERT_TRUE(runtime.click(page.Command6));
        expect_state(PageState::Running);
        EXPECT_EQ(page.Label14.caption(), std::to_string(10 - n));
    }
    runtime.advance(30);
    // Proves that the callback ran. Without it the checks inside the callback would pass unnoticed
    // if no message were shown at all.
    bool checked_while_open = false;
    runtime.on_message = [&](const platform::headless::Message&) {
        // The flags are all written before the record is shown.
        expect_state(PageState::Finished);
        checked_while_open = true;
    };
    ASSERT_TRUE(runtime.click(page.Command6));
    EXPECT_TRUE(checked_while_open);
    expect_state(PageState::Finished);
    // The total counts whole seconds only. Four ticks are 0.4 seconds, so Label22 has left its
    // resting text but reads "0", and the record quotes that "0".
    expect_labels("0", "0");
    expect_clicks({ 0, 1, 0, 0, 0 });
    // The nine waits of 30 ms make 270 ms, which holds four full ticks of 60 ms; the last 30 ms
    // are not counted.
    expect_stopwatch({ 4, 0, 0, 0 });
    expect_messages({ plain(record("0")) });

    // A timer left running after the finish would show here: 100 more ticks would bring the total
    // to 10 seconds.
    runtime.advance(ticks(100));
    expect_labels("0", "0");
    EXPECT_FALSE(runtime.click(page.Command6)) << "no click counts after the finish";
}

TEST_F(PageTest, target_10000_carries_into_the_ten_thousands_and_finishes)
{
    lock("10000");
    // No time passes during these clicks, so the stopwatch never ticks and Label22 keeps its
    // resting text right into the record.
    click_times(9999);
    expect_state(PageState::Running);
    expect_labels("1", "Total Time");
    // With all four lower digits at 9, the next click has to carry through every bar in one go,
    // giving 1 in the ten thousands and 0 elsewhere.
    expect_clicks({ 9, 9, 9, 9, 0 });
    click_times(1);
    expect_state(PageState::Finished);
    expect_labels("0", "Total Time");
    expect_clicks({ 0, 0, 0, 0, 1 });
    expect_messages({ plain(record("Total Time")) });
}

// A measurement of 10 clicks with a wait between them: the record quotes Label22 as it stands at
// the finish.
struct RecordCase : testing_support::NamedRow {
    // Has to lie between 1 and 9: the first click starts the stopwatch, and a tenth would finish
    // the measurement before the wait.
    int clicks_before_the_wait;
    std::int64_t wait_ms;
    std::string remaining;        // Label14 after the wait
    std::string total_time;       // Label22 after the wait
    std::vector<float> stopwatch; // the bars after the wait, lowest place first
    std::string record;
};

// Adds the table rows to the common fixture, so that every row starts from a new window and
// runtime.
class RecordAtTheFinish : public TimeAttackFixture, public testing::WithParamInterface<RecordCase> {};

TEST_P(RecordAtTheFinish, quotes_the_total_time_shown)
{
    const auto& row = GetParam();
    lock("10");
    click_times(row.clicks_before_the_wait);
    // The wait decides the record. At 59 ms no tick has happened and the resting text is quoted;
    // at 120 ticks the total is 12 seconds, shown as 2 in the seconds and 10 in the tens.
    runtime.advance(row.wait_ms);
    expect_labels(row.remaining, row.total_time);
    expect_stopwatch(row.stopwatch);
    click_times(10 - row.clicks_before_the_wait);
    expect_state(PageState::Finished);
    expect_messages({ plain(row.record) });
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Records, RecordAtTheFinish,
    testing::Values(RecordCase { "a_finish_before_the_first_tick_quotes_the_resting_total_time", 9, ticks(1) - 1, "1",
                                 "Total Time", { 0, 0, 0, 0 }, "あなたの記録は Total TimeSec. です。" },
                    RecordCase { "a_record_of_twelve_stopwatch_seconds", 1, ticks(120), "9", "12", { 0, 2, 10, 0 },
                                 "あなたの記録は 12Sec. です。" }),
    testing_support::row_name);
// clang-format on

TEST_F(PageTest, stop_keeps_every_count_and_label_without_a_message)
{
    lock("50");
    click_times(5);
    // Thirteen ticks are 1.3 seconds: the tenths bar stands at 3, the seconds bar at 1, and the
    // label drops the fraction.
    runtime.advance(ticks(13));
    ASSERT_TRUE(runtime.click(page.Command4));
    expect_state(PageState::Stopped);
    expect_labels("45", "1");
    expect_clicks({ 5, 0, 0, 0, 0 });
    expect_stopwatch({ 3, 1, 0, 0 });
    EXPECT_TRUE(runtime.messages().empty());

    // STOP must end the ticking as well as lock the buttons; otherwise the total would go on from
    // 1 to 11 here.
    runtime.advance(ticks(100));
    expect_labels("45", "1");
    // Walks the page's focus order instead of a fixed list, so a control added to that order is
    // also expected to be unusable after STOP unless it is named here.
    for (platform::Control* control : page.focus_order()) {
        bool usable = control == &page.Command5 || control == &page.cmb_exp_Time;
        EXPECT_EQ(runtime.can_use(*control), usable) << control->name();
    }
}

TEST_F(PageTest, reset_after_stop_opens_the_settings_with_the_target_still_chosen)
{
    lock("50");
    click_times(5);
    runtime.advance(ticks(13));
    ASSERT_TRUE(runtime.click(page.Command4));
    ASSERT_TRUE(runtime.click(page.Command5));
    expect_state(PageState::Open);
    expect_labels(texts::time_attack::remaining_at_rest, texts::time_attack::total_time_at_rest);
    expect_clicks({ 0, 0, 0, 0, 0 });
    expect_stopwatch({ 0, 0, 0, 0 });
    // RESET clears the counts and labels but not the choice, so the same target can be played
    // again without choosing it anew.
    EXPECT_EQ(page.Combo6.text(), "50");

    ASSERT_TRUE(runtime.click(page.Command7)) << "the toggle locks the same target at once";
    expect_state(PageState::Ready);
    expect_labels("50", texts::time_attack::total_time_at_rest);
    EXPECT_TRUE(runtime.messages().empty());
}

TEST_F(PageTest, reset_after_a_finish_opens_the_settings_with_the_target_still_chosen)
{
    lock("20");
    click_times(1);
    // The 25 ticks lie between the first click and the other 19, which gives 2.5 seconds and a
    // total of "2".
    runtime.advance(ticks(25));
    click_times(19);
    expect_state(PageState::Finished);

    // The settings group is open again, but a new choice changes nothing else until RESET.
    ASSERT_TRUE(runtime.choose(page.Combo6, target_index("30")));
    expect_state(PageState::Finished);
    expect_labels("0", "2");
    // Puts the first target back, because the checks after RESET expect "20" to be both chosen and
    // locked.
    ASSERT_TRUE(runtime.choose(page.Combo6, target_index("20")));

    ASSERT_TRUE(runtime.click(page.Command5));
    expect_state(PageState::Open);
    expect_labels(texts::time_attack::remaining_at_rest, texts::time_attack::total_time_at_rest);
    expect_clicks({ 0, 0, 0, 0, 0 });
    expect_stopwatch({ 0, 0, 0, 0 });
    EXPECT_EQ(page.Combo6.text(), "20");
    ASSERT_TRUE(runtime.click(page.Command7));
    expect_state(PageState::Ready);
    expect_labels("20", texts::time_attack::total_time_at_rest);
}

TEST_F(PageTest, the_stopwatch_steps_its_row_and_writes_whole_seconds)
{
    lock("1000");
    click_times(1);
    runtime.advance(ticks(1));
    expect_stopwatch({ 1, 0, 0, 0 });
    expect_labels("999", "0");
    runtime.advance(ticks(9));
    expect_stopwatch({ 0, 1, 0, 0 });
    expect_labels("999", "1");
    // Ten ticks have already passed, so this stops at tick 599, or 59.9 seconds, with every place
    // below the minute at its highest value.
    runtime.advance(ticks(599 - 10));
    expect_stopwatch({ 9, 9, 50, 0 });
    // Tick 600 carries through three bars at once. The label goes on counting seconds past the
    // minute and reads "60", while the bars restart at zero with 1 in the minutes.
    runtime.advance(ticks(1));
    expect_stopwatch({ 0, 0, 0, 1 });
    expect_labels("999", "60");
    expect_state(PageState::Running);
}

// Restarting the wait on every click would let a fast player hold the stopwatch still.
TEST_F(PageTest, clicks_faster_than_the_stopwatch_do_not_hold_it_back)
{
    lock("1000");
    // 120 rounds of 10 ms make 1200 ms, or 20 ticks. Since the clicks are closer together than a
    // tick, a timer restarted by each click would never fire and the total would stay at rest.
    for (int i = 0; i < 120; ++i) {
        click_times(1);
        runtime.advance(10);
    }
    expect_labels("880", "2");
    expect_stopwatch({ 0, 2, 0, 0 });
}

TEST_F(PageTest, the_overflow_stops_the_stopwatch_at_the_6000th_tick)
{
    lock("10000");
    click_times(1);
    // One millisecond before tick 6000 the stopwatch has made 5999 ticks, or 599.9 seconds, and
    // nothing has been reported yet.
    runtime.advance(ticks(6000) - 1);
    expect_labels("9999", "599");
    expect_stopwatch({ 9, 9, 50, 9 });
    EXPECT_TRUE(runtime.messages().empty());

    bool checked_while_open = false;
    runtime.on_message = [&](const platform::headless::Message&) {
        // While the message is open the bars have already carried into the tenth minute but the
        // label still shows the old second; "600" is written only after the message is answered.
        // Moving that write before the message would break this check.
        expect_labels("9999", "599");
        expect_stopwatch({ 0, 0, 0, 10 });
        expect_state(PageState::Overflowed);
        checked_while_open = true;
    };
    runtime.advance(1);
    EXPECT_TRUE(checked_while_open);
    expect_messages({ overflow() });
    expect_labels("9999", "600");
    expect_state(PageState::Overflowed);

    // The stopwatch has stopped, so the list still holds a single overflow message and the total
    // stays at 600.
    runtime.advance(ticks(100));
    expect_messages({ overflow() });
    expect_labels("9999", "600");
}

TEST_F(PageTest, a_click_after_an_overflow_runs_the_stopwatch_for_one_more_tick)
{
    lock("10000");
    click_times(1);
    runtime.advance(ticks(6000));
    // Each round is one click and one tick. The click sets the stopwatch going again, and its next
    // tick finds the minutes still at their limit, reports once more and stops.
    for (int restart = 1; restart <= 10; ++restart) {
        click_times(1);
        expect_state(PageState::Running);
        EXPECT_EQ(page.Label14.caption(), std::to_string(9999 - restart));
        runtime.advance(ticks(1));
        expect_state(PageState::Overflowed);
        EXPECT_EQ(runtime.messages().size(), static_cast<std::size_t>(restart + 1));
        // The extra ticks add up: nine of them make 600.9 seconds, still shown as "600", and the
        // tenth completes second 601.
        EXPECT_EQ(page.Label22.caption(), restart < 10 ? "600" : "601");
    }
    expect_stopwatch({ 0, 1, 0, 10 });
}

TEST_F(PageTest, an_overflowed_measurement_can_still_finish)
{
    lock("20");
    click_times(1);
    runtime.advance(ticks(6000));
    // These bring the count to 19 of 20. The first of them restarts the stopwatch, but no time
    // passes before the finish, so there is no second overflow message and the record says 600.
    click_times(18);
    expect_state(PageState::Running);
    click_times(1);
    expect_state(PageState::Finished);
    expect_labels("0", "600");
    expect_messages({ overflow(), plain("あなたの記録は 600Sec. です。") });
    // The finish must also stop the stopwatch that the clicks after the overflow had restarted, or
    // another overflow would be reported here.
    runtime.advance(ticks(10));
    expect_messages({ overflow(), plain("あなたの記録は 600Sec. です。") });
}

TEST_F(PageTest, stop_after_an_overflow)
{
    lock("100");
    click_times(1);
    runtime.advance(ticks(6000));
    // STOP stays usable after an overflow, so the player can leave this state without clicking
    // through to the target.
    ASSERT_TRUE(runtime.click(page.Command4));
    expect_state(PageState::Stopped);
    expect_labels("99", "600");
    ASSERT_TRUE(runtime.click(page.Command5));
    expect_state(PageState::Open);
    expect_stopwatch({ 0, 0, 0, 0 });
}

// 600 restarts carry an eleventh minute into pgb_Min, whose range widens to hold it; the
// overflow keeps being reported and RESET still clears everything.
TEST_F(PageTest, repeated_restarts_after_an_overflow_never_break_the_stopwatch)
{
    // The largest target is needed: 611 clicks are made in all, and a smaller one such as 500
    // would finish on the way.
    lock("10000");
    click_times(1);
    runtime.advance(ticks(6000));
    for (int restart = 1; restart <= 610; ++restart) {
        ASSERT_TRUE(runtime.click(page.Command6)) << "restart " << restart;
        runtime.advance(ticks(1));
        // Reads the state directly and asserts it, so a failure ends the loop at the first bad
        // restart and names it.
        ASSERT_EQ(page_state(page), PageState::Overflowed) << "restart " << restart;
    }
    // 6000 ticks and 610 more make 661 seconds, which is 11 minutes and 1 second. The clicks leave
    // 10000 - 611 = 9389, and the first overflow plus one for each restart gives 611 messages.
    expect_stopwatch({ 0, 1, 0, 11 });
    EXPECT_EQ(page.pgb_Min.max(), 11);
    expect_labels("9389", "661");
    EXPECT_EQ(runtime.messages().size(), 611u);

    ASSERT_TRUE(runtime.click(page.Command4));
    expect_state(PageState::Stopped);
    ASSERT_TRUE(runtime.click(page.Command5));
    expect_state(PageState::Open);
    expect_stopwatch({ 0, 0, 0, 0 });
    // RESET has to undo the widened range as well as the value; otherwise a full bar in the next
    // measurement would no longer mean ten minutes.
    EXPECT_EQ(page.pgb_Min.max(), 10);
    expect_labels(texts::time_attack::remaining_at_rest, texts::time_attack::total_time_at_rest);
}

TEST_F(PageTest, the_stopwatch_runs_on_behind_the_other_page)
{
    lock("1000");
    click_times(1);
    ASSERT_TRUE(runtime.select_tab(main.SSTab1, 1));
    EXPECT_FALSE(runtime.click(page.Command6)) << "a hidden button cannot be pressed";
    runtime.advance(ticks(10));
    EXPECT_EQ(page.Label22.caption(), "1");
    // With the ten ticks above, the overflow comes after 5990 of these. The last ten find the
    // stopwatch stopped, so there is one message and the total is 600, not 601.
    runtime.advance(ticks(6000));
    expect_messages({ overflow() });
    ASSERT_TRUE(runtime.select_tab(main.SSTab1, 0));
    expect_state(PageState::Overflowed);
    // The remaining count is still 999: the refused press on the hidden button was not counted.
    expect_labels("999", "600");
}

TEST_F(PageTest, measurements_follow_each_other)
{
    // The repeated "10" comes after a longer run, so a count or time left over from "30" would
    // show in its record.
    for (const char* target : { "10", "30", "10" }) {
        SCOPED_TRACE(target);
        lock(target);
        int n = std::stoi(target);
        click_times(1);
        // Waiting as many ticks as the target has clicks gives each run its own total: 10 ticks
        // are 1 second and 30 are 3.
        runtime.advance(ticks(n));
        click_times(n - 1);
        expect_state(PageState::Finished);
        // Messages collect over all three runs, so only the newest one belongs to this
        // measurement.
        EXPECT_EQ(runtime.messages().back().text, record(std::to_string(n / 10)));
        ASSERT_TRUE(runtime.click(page.Command5));
        expect_state(PageState::Open);
    }
}

// Tab goes through the page's controls in its order, skipping what is disabled, then on to the
// main window's buttons and the tabs, and back to the page.
TEST_F(PageTest, tab_walks_the_usable_controls_in_the_page_order)
{
    using Walk = std::vector<std::string>;
    // Six steps end on the control the walk began with, which shows that the circle is closed and
    // holds no other usable control. While the settings are open, Command6, Command4 and Command5
    // are passed over.
    EXPECT_EQ(tab_walk(page.Command7, 6), (Walk { "Combo6", "cmb_exp_Time", "cmb_Ver", "cmb_Close", "SSTab1", "Command7" }))
        << "open";
    lock("10");
    // Locking swaps Combo6 for Command6, while the toggle itself stays reachable so that the
    // target can be unlocked.
    EXPECT_EQ(tab_walk(page.Command7, 6), (Walk { "Command6", "cmb_exp_Time", "cmb_Ver", "cmb_Close", "SSTab1", "Command7" }))
        << "ready";
    click_times(1);
    // While clicks are counted, STOP takes the place of the toggle, and neither RESET nor the list
    // can be reached.
    EXPECT_EQ(tab_walk(page.Command6, 6), (Walk { "Command4", "cmb_exp_Time", "cmb_Ver", "cmb_Close", "SSTab1", "Command6" }))
        << "running";
    click_times(9);
    // After the finish the list is open again but the toggle is not in the circle, so a new target
    // can be chosen but locked only after RESET.
    EXPECT_EQ(tab_walk(page.Command5, 6), (Walk { "Combo6", "cmb_exp_Time", "cmb_Ver", "cmb_Close", "SSTab1", "Command5" }))
        << "finished";
}

// pgb_Min is drawn over Shape3, which lies within it once both are in whole pixels (its
// bottom edge is 2 twips lower); every control lies within its container.
TEST_F(PageTest, the_layout_keeps_shape3_under_pgb_min_and_every_control_inside_its_container)
{
    const auto& controls = main.controls();
    // A control's index in the window's list stands for its drawing order: a lower index is drawn
    // earlier and so lies underneath.
    auto position = [&](const platform::Control& control) {
        return std::find(controls.begin(), controls.end(), &control) - controls.begin();
    };
    EXPECT_LT(position(page.Shape3), position(page.pgb_Min));
    // Compares whole pixels because twips would fail at the bottom edge: Shape3 ends at 277 + 340
    // = 617 and pgb_Min at 240 + 375 = 615. At 15 twips to a pixel both round to 41.
    auto pixels = [](float twips) { return std::lround(twips / platform::Runtime::twips_per_pixel); };
    const auto& shape = page.Shape3.rect();
    const auto& bar = page.pgb_Min.rect();
    EXPECT_GE(pixels(shape.left), pixels(bar.left));
    EXPECT_GE(pixels(shape.top), pixels(bar.top));
    EXPECT_LE(pixels(shape.left + shape.width), pixels(bar.left + bar.width));
    EXPECT_LE(pixels(shape.top + shape.height), pixels(bar.top + bar.height));

    // Covers the tab page, reached as the parent of Frame5, and its three frames. The casts give
    // the braced list a single element type, without which the loop does not compile.
    for (platform::Control* container : { page.Frame5.parent(), static_cast<platform::Control*>(&page.Frame5),
                                          static_cast<platform::Control*>(&page.Frame6),
                                          static_cast<platform::Control*>(&page.Frame4) }) {
        for (platform::Control* child : container->children()) {
            if (child->kind() == platform::ControlKind::Timer)
                continue;
            EXPECT_GE(child->left(), 0) << child->name();
            EXPECT_GE(child->top(), 0) << child->name();
            // Positions count from the container's own corner, so they are compared with its width
            // and height, not with its place on the window.
            EXPECT_LE(child->left() + child->width(), container->width()) << child->name();
            EXPECT_LE(child->top() + child->height(), container->height()) << child->name();
        }
    }
}

} // namespace
} // namespace tappaloo::time_attack
