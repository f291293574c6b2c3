/*
 * Drives the count attack page as a player would, through a headless runtime whose clock moves
 * only when a test advances it. PageDefinition looks at the window before its load; the other
 * tests start from CountAttackFixture, with the page in front. The toggle takes the page from Open
 * to Ready, the first click to Running, STOP or a full gauge to Ended, and RESET back to Open.
 * While it runs, the entered value is both the timer's interval in milliseconds and the width each
 * tick adds to the gauge. Most checks compare the state and the shown values together.
 */
#include "tests/count_attack/count_attack_fixture.h"

#include "count_attack/amplification_value.h"
#include "platform/headless/headless_runtime.h"
#include "platform/runtime.h"
#include "resources/texts.h"
#include "tests/support/bad_amplification_texts.h"
#include "tests/support/definition_table.h"
#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tappaloo::count_attack {
namespace {

using platform::Alignment;
using platform::ControlKind;
using platform::MessageStyle;
using testing_support::ControlDefinition;

// Copied into std::string because a string_view does not convert to one implicitly, and the steps'
// message lists hold strings.
const std::string missing_value(texts::count_attack::missing_amplification);
const std::string at_rest(texts::count_attack::total_at_rest);

// 14.25 is 57/4 and therefore exact in a float, so the size can be compared for equality.
const platform::Font gauge_box_font { .face = "ＭＳ Ｐゴシック", .points = 14.25f, .japanese_charset = true };

// Every control of the page in the order of its definition, with the texts as the page shows
// them, character for character. The buttons' captions are placeholders until the main
// window's load.
// clang-format off
const std::vector<ControlDefinition> definition {
    { "Frame1", "SSTab1.page1", ControlKind::Frame, { 120, 480, 6255, 735 }, "タイムゲージ" },
    { "Label6", "Frame1", ControlKind::Label, { 120, 240, 6000, 375 }, "Time Gage",
      { .single_border = true, .alignment = Alignment::Right, .font = gauge_box_font } },
    { "Shape2", "Frame1", ControlKind::Shape, { 143, 277, 15, 340 } },
    { "Timer2", "Frame1", ControlKind::Timer, { 0, 0, 0, 0 } },
    { "Frame2", "SSTab1.page1", ControlKind::Frame, { 120, 1320, 3375, 2415 }, "C L I C K 回数" },
    { "Label7", "Frame2", ControlKind::Label, { 120, 240, 735, 255 }, "百の位：" },
    { "pgb_Hand", "Frame2", ControlKind::ProgressBar, { 840, 240, 2415, 375 } },
    { "Label8", "Frame2", ControlKind::Label, { 120, 840, 735, 255 }, "十の位：" },
    { "pgb_Ten", "Frame2", ControlKind::ProgressBar, { 840, 840, 2415, 375 } },
    { "Label9", "Frame2", ControlKind::Label, { 120, 1440, 735, 255 }, "一の位：" },
    { "pgb_One", "Frame2", ControlKind::ProgressBar, { 840, 1440, 2415, 375 } },
    { "Line1", "Frame2", ControlKind::Line, { 120, 1920, 3120, 0 } },
    { "Label10", "Frame2", ControlKind::Label, { 120, 2040, 735, 255 }, "合 計\u3000：" },
    { "Label11", "Frame2", ControlKind::Label, { 840, 2040, 2415, 255 }, "クリック総回数",
      { .single_border = true, .alignment = Alignment::Centre } },
    { "cmb_Start2", "SSTab1.page1", ControlKind::CommandButton, { 3600, 1320, 2775, 1935 }, "cmb_Start2" },
    { "cmb_Stop2", "SSTab1.page1", ControlKind::CommandButton, { 3720, 3360, 1095, 375 }, "cmb_Stop2" },
    { "cmb_Reset2", "SSTab1.page1", ControlKind::CommandButton, { 5160, 3360, 1095, 375 }, "cmb_Reset2" },
    { "frm_Setting2", "SSTab1.page1", ControlKind::Frame, { 120, 3840, 2295, 615 }, "増加条件設定" },
    { "Label12", "frm_Setting2", ControlKind::Label, { 240, 290, 735, 255 }, "増幅値：" },
    { "Combo3", "frm_Setting2", ControlKind::ComboBox, { 960, 240, 1095, 300 } },
    { "cmb_Setting2", "SSTab1.page1", ControlKind::CommandButton, { 2640, 3960, 2175, 495 }, "cmb_Setting2" },
    { "cmb_exp_Count", "SSTab1.page1", ControlKind::CommandButton, { 5040, 4080, 1335, 375 }, "cmb_exp_Count" },
};
// clang-format on

// The main window as defined, before its load.
class PageDefinition : public ::testing::Test {
protected:
    // Declared before main, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the runtime outlives the window.
    platform::headless::HeadlessRuntime runtime;
    app::frm_Main main { runtime };
    CountAttackPage& page = main.count_page;
};

TEST_F(PageDefinition, every_control_has_its_place_caption_and_look)
{
    testing_support::expect_controls_as_defined(main.SSTab1.page(1), definition);
}

TEST_F(PageDefinition, the_field_offers_its_entries_the_shape_its_colour_the_bars_their_ranges)
{
    EXPECT_EQ(page.Combo3.style(), platform::ComboStyle::Editable);
    // The entries are written out so that the test does not follow an edit of
    // amplification_entries. Their order matters beyond the look of the list: the fixture's
    // choose() uses an entry's place in that table as the index into this one.
    EXPECT_EQ(page.Combo3.items(),
              (std::vector<std::string> { "10", "20", "30", "50", "70", "100", "120", "150", "200" }));
    EXPECT_EQ(page.Shape2.fill(), platform::SystemColour::ActiveTitleBar);
    // The ones and tens bars carry at ten and so hold 0 to 9. The hundreds bar does use the 10, at
    // 1000 clicks, before it has to widen at 1100.
    for (const auto* bar : { &page.pgb_One, &page.pgb_Ten, &page.pgb_Hand })
        EXPECT_EQ(bar->max(), 10) << bar->name() << " takes the range of its digit";
}

TEST_F(CountAttackFixture, the_main_windows_load_gives_the_buttons_their_captions)
{
    EXPECT_EQ(page.cmb_Start2.caption(), "C L I C K !");
    EXPECT_EQ(page.cmb_Stop2.caption(), "S T O P !");
    EXPECT_EQ(page.cmb_Reset2.caption(), "R E S E T !");
    EXPECT_EQ(page.cmb_Setting2.caption(), "設 定 完 了 ！");
    EXPECT_EQ(page.cmb_exp_Count.caption(), "説 明");
}

// Tab goes through the page's controls in its order, skipping what is disabled, then on to the
// main window's buttons and the tabs, and back to the page.
TEST_F(CountAttackFixture, tab_walks_the_usable_controls_in_the_page_order)
{
    using Walk = std::vector<std::string>;
    // Each walk starts at cmb_exp_Count and ends when it is back there, so the number of steps is
    // the number of stops in the round. The walks build on one another: the state each one needs
    // is reached by the actions since the last, and a value must be chosen before the toggle will
    // lock.
    EXPECT_EQ(tab_walk(page.cmb_exp_Count, 6),
              (Walk { "Combo3", "cmb_Setting2", "cmb_Ver", "cmb_Close", "SSTab1", "cmb_exp_Count" }))
        << "open";
    choose("50");
    toggle();
    EXPECT_EQ(tab_walk(page.cmb_exp_Count, 6),
              (Walk { "cmb_Start2", "cmb_Setting2", "cmb_Ver", "cmb_Close", "SSTab1", "cmb_exp_Count" }))
        << "ready";
    click();
    EXPECT_EQ(tab_walk(page.cmb_exp_Count, 6),
              (Walk { "cmb_Start2", "cmb_Stop2", "cmb_Ver", "cmb_Close", "SSTab1", "cmb_exp_Count" }))
        << "running";
    stop();
    // One stop fewer than before, as RESET is the only measuring control left usable.
    EXPECT_EQ(tab_walk(page.cmb_exp_Count, 5), (Walk { "cmb_Reset2", "cmb_Ver", "cmb_Close", "SSTab1", "cmb_exp_Count" }))
        << "ended";
}

TEST_F(CountAttackFixture, the_page_is_open_at_program_start)
{
    expect_page(PageState::Open, { "" });
    // -1 means that no entry is selected, which the empty text alone would not prove.
    EXPECT_EQ(page.Combo3.list_index(), -1);
    EXPECT_TRUE(runtime.can_use(page.cmb_exp_Count));
    EXPECT_TRUE(runtime.messages().empty());
}

// One step of a road through the page: what the player does, and what the page then shows.
struct Step {
    // Goes into the failure trace, which is how a failing step of a long road is told from the
    // others.
    std::string what;
    // Takes the fixture by reference, so one table entry can work on whichever test instance runs
    // it.
    std::function<void(CountAttackFixture&)> act;
    PageState state;
    // In order: the field's text, the total, the ones, tens and hundreds bars, the gauge's width
    // and, in Running rows, the value in force. After 37 clicks and 20 ticks of 50 this is "50",
    // "37", 7, 3, 0, 1015, 50, since the gauge begins at 15 and 15 + 20 * 50 = 1015. Entries left
    // out at the end keep the defaults of Shown.
    Shown shown;
    // Empty by default, so a step that names no message fails if one appears.
    std::vector<std::string> messages = {}; // shown during the step
    // Compared with each message that appears; in a step without messages it has no effect.
    MessageStyle style = MessageStyle::Plain;
};

// A sequence played on one window: each step begins where the one before it ended, so moving or
// removing a step changes what all later ones must show. The name comes first in the braces
// because it belongs to the base class.
struct Road : testing_support::NamedRow {
    std::vector<Step> steps;
};

class CountAttackRoad : public CountAttackFixture, public ::testing::WithParamInterface<Road> {};

TEST_P(CountAttackRoad, every_step_shows_its_state)
{
    for (const auto& step : GetParam().steps) {
        SCOPED_TRACE(step.what);
        // Drops what earlier steps showed, so the list compared below holds this step's messages
        // alone.
        runtime.clear_messages();
        step.act(*this);
        // Checked after every step, even those that do nothing or are refused; that is how a road
        // proves that such a step left the page as it was.
        expect_page(step.state, step.shown);
        std::vector<std::string> texts_shown;
        for (const auto& message : runtime.messages()) {
            texts_shown.push_back(message.text);
            EXPECT_EQ(message.style, step.style);
            EXPECT_EQ(message.title, "Tappaloo");
        }
        // Compares the whole list, so a missing, an extra or a reordered message fails.
        EXPECT_EQ(texts_shown, step.messages);
    }
}

// The player's actions, as the steps of a road write them.
using Action = std::function<void(CountAttackFixture&)>;

const Action nothing = [](CountAttackFixture&) {};
// Meant for the tables at namespace scope. Inside a test body the fixture's members of the same
// names hide toggle, stop and reset, so toggle() there is a direct press and not this object.
const Action toggle = [](CountAttackFixture& f) { f.toggle(); };
const Action stop = [](CountAttackFixture& f) { f.stop(); };
const Action reset = [](CountAttackFixture& f) { f.reset(); };

// Captures by value, here and in the functions below: the action runs long after the argument is
// gone. The entry must be one the list offers, or choose() fails the step; other values go through
// typed().
Action pick(std::string entry)
{
    return [entry](CountAttackFixture& f) { f.choose(entry); };
}
Action typed(std::string text)
{
    return [text](CountAttackFixture& f) { f.type(text); };
}
// Counts further clicks, not the total: after the tenth click, clicks(89) leads to the 99th.
Action clicks(int times)
{
    return [times](CountAttackFixture& f) { f.click(times); };
}
// Moves the runtime's clock, and due ticks come within the call. With the value 200, wait(29 *
// 200) brings the gauge from 15 to 15 + 5800 = 5815. One more tick would make 6015, past the full
// width, so the gauge stops at 5950 and the measurement ends. STOP also ends the ticks, which a
// long wait afterwards shows.
Action wait(std::int64_t ms)
{
    return [ms](CountAttackFixture& f) { f.advance(ms); };
}
// A press of a button that the state leaves disabled, which the platform refuses.
Action refused(std::string button)
{
    return [button](CountAttackFixture& f) { EXPECT_FALSE(f.press(button)) << button << " was pressed"; };
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Roads, CountAttackRoad,
    ::testing::Values(
        Road { "toggle_with_the_field_empty",
               {
                   { "nothing done yet", nothing, PageState::Open, { "" } },
                   { "click refused while open", refused("cmb_Start2"), PageState::Open, { "" } },
                   { "toggle with the field empty", toggle, PageState::Open, { "" },
                     { missing_value }, MessageStyle::Exclamation },
                   { "toggle again, still empty", toggle, PageState::Open, { "" },
                     { missing_value }, MessageStyle::Exclamation },
               } },
        Road { "lock_and_unlock_keep_the_text",
               {
                   { "pick 50", pick("50"), PageState::Open, { "50" } },
                   { "lock", toggle, PageState::Ready, { "50" } },
                   { "STOP refused while ready", refused("cmb_Stop2"), PageState::Ready, { "50" } },
                   { "RESET refused while ready", refused("cmb_Reset2"), PageState::Ready, { "50" } },
                   { "unlock", toggle, PageState::Open, { "50" } },
                   { "lock again", toggle, PageState::Ready, { "50" } },
               } },
        Road { "typed_value_not_in_the_list",
               {
                   { "type 25", typed("25"), PageState::Open, { "25" } },
                   { "lock", toggle, PageState::Ready, { "25" } },
                   { "first click", clicks(1), PageState::Running,
                     { "25", "1", 1, 0, 0, 15, 25 } },
                   { "24 ms: no tick yet", wait(24), PageState::Running,
                     { "25", "1", 1, 0, 0, 15, 25 } },
                   { "25 ms: the first tick adds 25", wait(1), PageState::Running,
                     { "25", "1", 1, 0, 0, 40, 25 } },
               } },
        Road { "clicks_count_on_the_bars",
               {
                   { "pick 50", pick("50"), PageState::Open, { "50" } },
                   { "lock", toggle, PageState::Ready, { "50" } },
                   { "first click", clicks(1), PageState::Running,
                     { "50", "1", 1, 0, 0, 15, 50 } },
                   { "toggle refused once running", refused("cmb_Setting2"), PageState::Running,
                     { "50", "1", 1, 0, 0, 15, 50 } },
                   { "ninth click", clicks(8), PageState::Running,
                     { "50", "9", 9, 0, 0, 15, 50 } },
                   { "tenth click", clicks(1), PageState::Running,
                     { "50", "10", 0, 1, 0, 15, 50 } },
                   { "99th click", clicks(89), PageState::Running,
                     { "50", "99", 9, 9, 0, 15, 50 } },
                   { "hundredth click", clicks(1), PageState::Running,
                     { "50", "100", 0, 0, 1, 15, 50 } },
                   { "a tick between clicks", wait(50), PageState::Running,
                     { "50", "100", 0, 0, 1, 65, 50 } },
                   { "a click after the tick", clicks(1), PageState::Running,
                     { "50", "101", 1, 0, 1, 65, 50 } },
               } },
        Road { "stop_after_37_clicks_then_reset",
               {
                   { "pick 50", pick("50"), PageState::Open, { "50" } },
                   { "lock", toggle, PageState::Ready, { "50" } },
                   { "37 clicks", clicks(37), PageState::Running,
                     { "50", "37", 7, 3, 0, 15, 50 } },
                   { "one second: 20 ticks", wait(1000), PageState::Running,
                     { "50", "37", 7, 3, 0, 1015, 50 } },
                   { "STOP", stop, PageState::Ended, { "50", "37", 7, 3, 0, 1015 } },
                   { "the gauge stays part-way", wait(10000), PageState::Ended,
                     { "50", "37", 7, 3, 0, 1015 } },
                   { "click refused once ended", refused("cmb_Start2"), PageState::Ended,
                     { "50", "37", 7, 3, 0, 1015 } },
                   { "toggle refused once ended", refused("cmb_Setting2"), PageState::Ended,
                     { "50", "37", 7, 3, 0, 1015 } },
                   { "RESET", reset, PageState::Open, { "50", at_rest, 0, 0, 0, 0 } },
                   { "the last value locks again", toggle, PageState::Ready,
                     { "50", at_rest, 0, 0, 0, 0 } },
                   { "the next measurement starts from 0", clicks(1),
                     PageState::Running, { "50", "1", 1, 0, 0, 0, 50 } },
               } },
        Road { "record_after_one_click",
               {
                   { "pick 200", pick("200"), PageState::Open, { "200" } },
                   { "lock", toggle, PageState::Ready, { "200" } },
                   { "one click", clicks(1), PageState::Running,
                     { "200", "1", 1, 0, 0, 15, 200 } },
                   { "29 ticks", wait(29 * 200), PageState::Running,
                     { "200", "1", 1, 0, 0, 5815, 200 } },
                   { "the 30th tick ends it", wait(200), PageState::Ended,
                     { "200", "1", 1, 0, 0, 5950 }, { "あなたの記録は 1回 です。" }, MessageStyle::Plain },
                   { "no tick comes after the end", wait(10000), PageState::Ended,
                     { "200", "1", 1, 0, 0, 5950 } },
                   { "RESET", reset, PageState::Open, { "200", at_rest, 0, 0, 0, 0 } },
               } }),
    testing_support::row_name);
// clang-format on

// Texts that the toggle must refuse with the empty field's message, changing nothing.
using BadText = testing_support::BadAmplificationText;

class RefusedAmplification : public CountAttackFixture, public ::testing::WithParamInterface<BadText> {};

TEST_P(RefusedAmplification, gets_the_message_and_changes_nothing)
{
    type(GetParam().text);
    // Taken after typing, so the refused text is part of it: the toggle may neither clear nor tidy
    // the field.
    auto before = snapshot(page);

    toggle();

    ASSERT_EQ(runtime.messages().size(), 1u);
    EXPECT_EQ(runtime.messages()[0].text, missing_value);
    EXPECT_EQ(runtime.messages()[0].style, MessageStyle::Exclamation);
    EXPECT_EQ(runtime.messages()[0].title, "Tappaloo");
    EXPECT_EQ(snapshot(page), before);
    EXPECT_EQ(page_state(page), PageState::Open);
    // With the value refused there is no interval to run on, so clicking must stay impossible.
    EXPECT_FALSE(runtime.can_use(page.cmb_Start2));

    // Nothing is locked up: a good value is taken at once.
    choose("50");
    toggle();
    EXPECT_EQ(page_state(page), PageState::Ready);
    // Still the one message from the refusal; the list was not cleared, so a second one from the
    // good value would show here.
    EXPECT_EQ(runtime.messages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BadTexts, RefusedAmplification,
                         ::testing::ValuesIn(testing_support::bad_amplification_texts()),
                         testing_support::row_name);

// Texts the toggle takes: the click's interval and the tick's step are the number they write.
struct GoodText : testing_support::NamedRow {
    std::string text;
    // Serves as milliseconds for the interval and as width for the step.
    int value;
};

class AcceptedAmplification : public CountAttackFixture, public ::testing::WithParamInterface<GoodText> {};

// Follows one text from the field to the gauge. "07" gives an interval of 7, and the tick after 7
// ms widens the gauge from 15 to 22, while the field still reads "07".
TEST_P(AcceptedAmplification, gives_the_interval_and_the_step)
{
    type(GetParam().text);
    toggle();
    EXPECT_EQ(page_state(page), PageState::Ready);
    EXPECT_EQ(page.Combo3.text(), GetParam().text) << "the field keeps what was typed";
    click();
    // The interval is read after the click because it is the first click that starts the gauge.
    EXPECT_EQ(page.Timer2.interval(), GetParam().value);
    EXPECT_EQ(page_state(page), PageState::Running);
    // Exactly one interval, hence exactly one tick.
    advance(GetParam().value);
    // Small whole numbers are exact in a float, so plain equality is enough.
    EXPECT_EQ(page.Shape2.width(), 15.0f + static_cast<float>(GetParam().value));
    EXPECT_TRUE(runtime.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(GoodTexts, AcceptedAmplification,
                         ::testing::Values(GoodText { "typed_entry", "50", 50 },
                                           GoodText { "blanks_around", " 50 ", 50 },
                                           GoodText { "ideographic_blanks_around", "\u300030\u3000", 30 },
                                           GoodText { "full_width_digits", "５０", 50 },
                                           GoodText { "leading_zero", "07", 7 },
                                           GoodText { "smallest", "1", 1 }),
                         testing_support::row_name);

// Takes the value to the top of std::int32_t, typed in full-width digits. The first tick would add
// far more than the gauge can hold, and 15 + 2147483647 no longer fits a 32-bit integer, so this
// covers both the limit of the width and the arithmetic before it.
TEST_F(CountAttackFixture, largest_interval_fills_the_gauge_at_its_first_tick)
{
    type("２１４７４８３６４７");
    toggle();
    click();
    EXPECT_EQ(page.Timer2.interval(), 2147483647);
    // One millisecond short of the interval: the gauge must not have moved yet.
    advance(2147483646);
    EXPECT_EQ(page.Shape2.width(), 15);
    advance(1);
    EXPECT_EQ(page_state(page), PageState::Ended);
    // The full width, not the sum of the old width and the step.
    EXPECT_EQ(page.Shape2.width(), 5950);
    ASSERT_EQ(runtime.messages().size(), 1u);
    EXPECT_EQ(runtime.messages()[0].text, "あなたの記録は 1回 です。");
}

// The hundreds bar has no carry test: past 999 it widens, drawn full, and the total stays true.
struct LongCount : testing_support::NamedRow {
    int clicks;
    // The hundreds bar counts whole hundreds and is no single digit: 2345 clicks give one = 5, ten
    // = 4 and hand = 23, as 23 * 100 + 4 * 10 + 5 = 2345. Its range is 10 or the value, whichever
    // is larger.
    float one, ten, hand, hand_max;
    std::string total;
};

class CountPast999 : public CountAttackFixture, public ::testing::WithParamInterface<LongCount> {};

TEST_P(CountPast999, counts_truly)
{
    // This already makes the first click, which is why one fewer follows. The clock stands still
    // during the clicks, so even 100000 of them bring no tick that could end the measurement.
    start_with("200");
    click(GetParam().clicks - 1);
    EXPECT_EQ(page.pgb_One.value(), GetParam().one);
    EXPECT_EQ(page.pgb_Ten.value(), GetParam().ten);
    EXPECT_EQ(page.pgb_Hand.value(), GetParam().hand);
    EXPECT_EQ(page.pgb_Hand.max(), GetParam().hand_max);
    EXPECT_EQ(page.Label11.caption(), GetParam().total);

    // The record quotes the true total, and RESET gives the bar its range back.
    advance(30 * 200);
    // Thirty ticks of 200 fill the gauge. The end has to come before reset(), because RESET can be
    // pressed only once the page is Ended.
    ASSERT_EQ(runtime.messages().size(), 1u);
    EXPECT_EQ(runtime.messages()[0].text, "あなたの記録は " + GetParam().total + "回 です。");
    reset();
    EXPECT_EQ(page.pgb_Hand.value(), 0);
    EXPECT_EQ(page.pgb_Hand.max(), 10);
}

// The rows sit on both sides of each change: 999 is the last count with every bar at 9, 1000 fills
// the hundreds bar without widening it, and 1100 is the first count to need a range above 10.
INSTANTIATE_TEST_SUITE_P(Clicks, CountPast999,
                         ::testing::Values(LongCount { "at_999", 999, 9, 9, 9, 10, "999" },
                                           LongCount { "at_1000_hundreds_full", 1000, 0, 0, 10, 10, "1000" },
                                           LongCount { "at_1099", 1099, 9, 9, 10, 10, "1099" },
                                           LongCount { "at_1100_hundreds_widened", 1100, 0, 0, 11, 11, "1100" },
                                           LongCount { "at_2345", 2345, 5, 4, 23, 23, "2345" },
                                           LongCount { "at_100000_without_exponent", 100000, 0, 0, 1000, 1000, "100000" }),
                         testing_support::row_name);

// The largest total the row reaches (see digit_bar_counter_test), far more clicks than a test
// can make: the bars are set as those clicks leave them, and the last click is a real one.
TEST_F(CountAttackFixture, largest_total_reads_in_full_digits)
{
    start_with("200");
    // 16777216 is 2 to the 24th, up to which a float holds every whole number; adding 1 to it
    // would give the same float again. The range is set before the value, which lies far beyond
    // the 10 that the bar starts with.
    page.pgb_Hand.set_max(16777216);
    page.pgb_Hand.set_value(16777216);
    // Eight leaves room for one more click without a carry, so the hundreds bar keeps its value.
    page.pgb_Ten.set_value(9);
    page.pgb_One.set_value(8);
    click();
    // The total comes from the bars, not from a separate count of clicks. They stand for
    // 1677721600 + 90 + 9 = 1677721699, but floats of this size lie 128 apart, and the nearest is
    // 1677721600 + 128 = 1677721728. The label must show it in plain digits, without an exponent.
    EXPECT_EQ(page.Label11.caption(), "1677721728");
    advance(30 * 200);
    ASSERT_EQ(runtime.messages().size(), 1u);
    EXPECT_EQ(runtime.messages()[0].text, "あなたの記録は 1677721728回 です。");
}

} // namespace
} // namespace tappaloo::count_attack
