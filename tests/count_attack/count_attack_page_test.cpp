#include "count_attack_fixture.h"

#include "count_attack/amplification_value.h"
#include "platform/runtime.h"
#include "resources/texts.h"
#include "tests/support/bad_amplification_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tappaloo::count_attack {
namespace {

using platform::MessageStyle;

const std::string missing_value(texts::count_attack::missing_amplification);
const std::string at_rest(texts::count_attack::total_at_rest);

// The layout of the page, in the order of its definition, which is also the drawing order.
struct Placement {
    std::string name;
    std::string parent;
    platform::Rect rect;
};

TEST_F(CountAttackFixture, LayoutFollowsTheDefinitionInItsOrder)
{
    const std::vector<Placement> layout {
        { "Frame1", "SSTab1.page1", { 120, 480, 6255, 735 } },
        { "Label6", "Frame1", { 120, 240, 6000, 375 } },
        { "Shape2", "Frame1", { 143, 277, 15, 340 } },
        { "Timer2", "Frame1", { 0, 0, 0, 0 } },
        { "Frame2", "SSTab1.page1", { 120, 1320, 3375, 2415 } },
        { "Label7", "Frame2", { 120, 240, 735, 255 } },
        { "pgb_Hand", "Frame2", { 840, 240, 2415, 375 } },
        { "Label8", "Frame2", { 120, 840, 735, 255 } },
        { "pgb_Ten", "Frame2", { 840, 840, 2415, 375 } },
        { "Label9", "Frame2", { 120, 1440, 735, 255 } },
        { "pgb_One", "Frame2", { 840, 1440, 2415, 375 } },
        { "Line1", "Frame2", { 120, 1920, 3120, 0 } },
        { "Label10", "Frame2", { 120, 2040, 735, 255 } },
        { "Label11", "Frame2", { 840, 2040, 2415, 255 } },
        { "cmb_Start2", "SSTab1.page1", { 3600, 1320, 2775, 1935 } },
        { "cmb_Stop2", "SSTab1.page1", { 3720, 3360, 1095, 375 } },
        { "cmb_Reset2", "SSTab1.page1", { 5160, 3360, 1095, 375 } },
        { "frm_Setting2", "SSTab1.page1", { 120, 3840, 2295, 615 } },
        { "Label12", "frm_Setting2", { 240, 290, 735, 255 } },
        { "Combo3", "frm_Setting2", { 960, 240, 1095, 300 } },
        { "cmb_Setting2", "SSTab1.page1", { 2640, 3960, 2175, 495 } },
        { "cmb_exp_Count", "SSTab1.page1", { 5040, 4080, 1335, 375 } },
    };
    std::vector<std::string> defined;
    for (const auto* control : main.controls()) {
        for (const auto& placed : layout) {
            if (control->name() == placed.name)
                defined.push_back(control->name());
        }
    }
    std::vector<std::string> names;
    for (const auto& placed : layout)
        names.push_back(placed.name);
    EXPECT_EQ(defined, names);

    for (const auto& placed : layout) {
        SCOPED_TRACE(placed.name);
        const auto* control = main.find(placed.name);
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->parent(), nullptr);
        EXPECT_EQ(control->parent()->name(), placed.parent);
        EXPECT_EQ(control->rect(), placed.rect);
    }
}

TEST_F(CountAttackFixture, ControlsShowTheirTextsAndLooks)
{
    EXPECT_EQ(page.Frame1.caption(), texts::time_gauge_frame);
    EXPECT_EQ(page.Label6.caption(), "Time Gage");
    EXPECT_TRUE(page.Label6.single_border());
    EXPECT_EQ(page.Label6.alignment(), platform::Alignment::Right);
    EXPECT_EQ(page.Label6.font(), (platform::Font { "ＭＳ Ｐゴシック", 14.25f, true, false }));
    EXPECT_EQ(page.Shape2.fill(), platform::SystemColour::ActiveTitleBar);
    EXPECT_EQ(page.Frame2.caption(), "C L I C K 回数");
    EXPECT_EQ(page.Label7.caption(), "百の位：");
    EXPECT_EQ(page.Label8.caption(), "十の位：");
    EXPECT_EQ(page.Label9.caption(), "一の位：");
    EXPECT_EQ(page.Label10.caption(), "合 計\u3000：");
    EXPECT_EQ(page.Label11.caption(), "クリック総回数");
    EXPECT_TRUE(page.Label11.single_border());
    EXPECT_EQ(page.Label11.alignment(), platform::Alignment::Centre);
    EXPECT_EQ(page.frm_Setting2.caption(), "増加条件設定");
    EXPECT_EQ(page.Label12.caption(), "増幅値：");
    EXPECT_EQ(page.Combo3.style(), platform::ComboStyle::Editable);
    EXPECT_EQ(page.Combo3.items(),
              (std::vector<std::string> { "10", "20", "30", "50", "70", "100", "120", "150", "200" }));
    for (const auto* bar : { &page.pgb_One, &page.pgb_Ten, &page.pgb_Hand })
        EXPECT_EQ(bar->max(), 10) << bar->name();

    // The captions that the main window's load assigns.
    EXPECT_EQ(page.cmb_Start2.caption(), "C L I C K !");
    EXPECT_EQ(page.cmb_Stop2.caption(), "S T O P !");
    EXPECT_EQ(page.cmb_Reset2.caption(), "R E S E T !");
    EXPECT_EQ(page.cmb_Setting2.caption(), "設 定 完 了 ！");
    EXPECT_EQ(page.cmb_exp_Count.caption(), "説 明");
}

TEST_F(CountAttackFixture, FocusMovesThroughThePageInItsOrder)
{
    std::vector<std::string> order;
    for (const auto* control : page.focus_order())
        order.push_back(control->name());
    EXPECT_EQ(order, (std::vector<std::string> { "cmb_exp_Count", "cmb_Start2", "cmb_Reset2", "cmb_Stop2",
                                                 "Combo3", "cmb_Setting2" }));
}

TEST_F(CountAttackFixture, ThePageIsOpenAtProgramStart)
{
    expect_page(PageState::Open, { "" });
    EXPECT_EQ(page.Combo3.list_index(), -1);
    EXPECT_TRUE(runtime.can_use(page.cmb_exp_Count));
    EXPECT_TRUE(runtime.messages().empty());
}

// One step of a road through the page: what the player does, and what the page then shows.
struct Step {
    std::string what;
    std::function<void(CountAttackFixture&)> act;
    PageState state;
    Shown shown;
    std::vector<std::string> messages = {}; // shown during the step
    MessageStyle style = MessageStyle::Plain;
};

struct Road {
    std::string name;
    std::vector<Step> steps;
};

class CountAttackRoad : public CountAttackFixture, public ::testing::WithParamInterface<Road> { };

void PrintTo(const Road& road, std::ostream* out)
{
    *out << road.name;
}

TEST_P(CountAttackRoad, EveryStepShowsItsState)
{
    for (const auto& step : GetParam().steps) {
        SCOPED_TRACE(step.what);
        runtime.clear_messages();
        step.act(*this);
        expect_page(step.state, step.shown);
        std::vector<std::string> texts_shown;
        for (const auto& message : runtime.messages()) {
            texts_shown.push_back(message.text);
            EXPECT_EQ(message.style, step.style);
            EXPECT_EQ(message.title, "Tappaloo");
        }
        EXPECT_EQ(texts_shown, step.messages);
    }
}

// The player's actions, as the steps of a road write them.
using Action = std::function<void(CountAttackFixture&)>;

const Action nothing = [](CountAttackFixture&) {};
const Action toggle = [](CountAttackFixture& f) { f.toggle(); };
const Action stop = [](CountAttackFixture& f) { f.stop(); };
const Action reset = [](CountAttackFixture& f) { f.reset(); };

Action pick(std::string entry)
{
    return [entry](CountAttackFixture& f) { f.choose(entry); };
}
Action typed(std::string text)
{
    return [text](CountAttackFixture& f) { f.type(text); };
}
Action clicks(int times)
{
    return [times](CountAttackFixture& f) { f.click(times); };
}
Action wait(std::int64_t ms)
{
    return [ms](CountAttackFixture& f) { f.advance(ms); };
}
// A press of a button that the state leaves disabled, which the platform refuses.
Action refused(std::string button)
{
    return [button](CountAttackFixture& f) { EXPECT_FALSE(f.press(button)) << button << " was pressed"; };
}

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
    [](const auto& row) { return row.param.name; });

// Texts that the toggle must refuse with the empty field's message, changing nothing.
using BadText = testing_support::BadAmplificationText;

class RefusedAmplification : public CountAttackFixture, public ::testing::WithParamInterface<BadText> { };

TEST_P(RefusedAmplification, GetsTheMessageAndChangesNothing)
{
    type(GetParam().text);
    auto before = snapshot(page);

    toggle();

    ASSERT_EQ(runtime.messages().size(), 1u);
    EXPECT_EQ(runtime.messages()[0].text, missing_value);
    EXPECT_EQ(runtime.messages()[0].style, MessageStyle::Exclamation);
    EXPECT_EQ(runtime.messages()[0].title, "Tappaloo");
    EXPECT_EQ(snapshot(page), before);
    EXPECT_EQ(page_state(page), PageState::Open);
    EXPECT_FALSE(runtime.can_use(page.cmb_Start2));

    // Nothing is locked up: a good value is taken at once.
    choose("50");
    toggle();
    EXPECT_EQ(page_state(page), PageState::Ready);
    EXPECT_EQ(runtime.messages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BadTexts, RefusedAmplification,
                         ::testing::ValuesIn(testing_support::bad_amplification_texts()),
                         [](const auto& row) { return row.param.name; });

// Texts the toggle takes: the click's interval and the tick's step are the number they write.
struct GoodText {
    std::string name;
    std::string text;
    int value;
};

void PrintTo(const GoodText& row, std::ostream* out)
{
    *out << row.name;
}

class AcceptedAmplification : public CountAttackFixture, public ::testing::WithParamInterface<GoodText> { };

TEST_P(AcceptedAmplification, GivesTheIntervalAndTheStep)
{
    type(GetParam().text);
    toggle();
    EXPECT_EQ(page_state(page), PageState::Ready);
    EXPECT_EQ(page.Combo3.text(), GetParam().text) << "the field keeps what was typed";
    click();
    EXPECT_EQ(page.Timer2.interval(), GetParam().value);
    EXPECT_EQ(page_state(page), PageState::Running);
    advance(GetParam().value);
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
                         [](const auto& row) { return row.param.name; });

TEST_F(CountAttackFixture, LargestIntervalFillsTheGaugeAtItsFirstTick)
{
    type("２１４７４８３６４７");
    toggle();
    click();
    EXPECT_EQ(page.Timer2.interval(), 2147483647);
    advance(2147483646);
    EXPECT_EQ(page.Shape2.width(), 15);
    advance(1);
    EXPECT_EQ(page_state(page), PageState::Ended);
    EXPECT_EQ(page.Shape2.width(), 5950);
    ASSERT_EQ(runtime.messages().size(), 1u);
    EXPECT_EQ(runtime.messages()[0].text, "あなたの記録は 1回 です。");
}

// The hundreds bar has no carry test: past 999 it widens, drawn full, and the total stays true.
struct LongCount {
    std::string name;
    int clicks;
    float one, ten, hand, hand_max;
    std::string total;
};

void PrintTo(const LongCount& row, std::ostream* out)
{
    *out << row.name;
}

class CountPast999 : public CountAttackFixture, public ::testing::WithParamInterface<LongCount> { };

TEST_P(CountPast999, CountsTruly)
{
    start_with("200");
    click(GetParam().clicks - 1);
    EXPECT_EQ(page.pgb_One.value(), GetParam().one);
    EXPECT_EQ(page.pgb_Ten.value(), GetParam().ten);
    EXPECT_EQ(page.pgb_Hand.value(), GetParam().hand);
    EXPECT_EQ(page.pgb_Hand.max(), GetParam().hand_max);
    EXPECT_EQ(page.Label11.caption(), GetParam().total);

    // The record quotes the true total, and RESET gives the bar its range back.
    advance(30 * 200);
    ASSERT_EQ(runtime.messages().size(), 1u);
    EXPECT_EQ(runtime.messages()[0].text, "あなたの記録は " + GetParam().total + "回 です。");
    reset();
    EXPECT_EQ(page.pgb_Hand.value(), 0);
    EXPECT_EQ(page.pgb_Hand.max(), 10);
}

INSTANTIATE_TEST_SUITE_P(Clicks, CountPast999,
                         ::testing::Values(LongCount { "at_999", 999, 9, 9, 9, 10, "999" },
                                           LongCount { "at_1000_hundreds_full", 1000, 0, 0, 10, 10, "1000" },
                                           LongCount { "at_1099", 1099, 9, 9, 10, 10, "1099" },
                                           LongCount { "at_1100_hundreds_widened", 1100, 0, 0, 11, 11, "1100" },
                                           LongCount { "at_2345", 2345, 5, 4, 23, 23, "2345" },
                                           LongCount { "at_100000_without_exponent", 100000, 0, 0, 1000, 1000, "100000" }),
                         [](const auto& row) { return row.param.name; });

// The largest total the row reaches (see digit_bar_counter_test), far more clicks than a test
// can make: the bars are set as those clicks leave them, and the last click is a real one.
TEST_F(CountAttackFixture, LargestTotalReadsInFullDigits)
{
    start_with("200");
    page.pgb_Hand.set_max(16777216);
    page.pgb_Hand.set_value(16777216);
    page.pgb_Ten.set_value(9);
    page.pgb_One.set_value(8);
    click();
    EXPECT_EQ(page.Label11.caption(), "1677721728");
    advance(30 * 200);
    ASSERT_EQ(runtime.messages().size(), 1u);
    EXPECT_EQ(runtime.messages()[0].text, "あなたの記録は 1677721728回 です。");
}

} // namespace
} // namespace tappaloo::count_attack
