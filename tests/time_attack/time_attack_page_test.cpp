#include "tests/time_attack/time_attack_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tappaloo::time_attack {
namespace {

using PageTest = TimeAttackFixture;

// One stopwatch minute is 600 ticks of 60 ms.
constexpr std::int64_t ticks(std::int64_t n)
{
    return n * stopwatch_interval;
}

TEST_F(PageTest, opens_with_nothing_chosen_and_every_bar_empty)
{
    expect_state(PageState::Open);
    expect_labels(texts::time_attack::remaining_at_rest, texts::time_attack::total_time_at_rest);
    expect_clicks({ 0, 0, 0, 0, 0 });
    expect_stopwatch({ 0, 0, 0, 0 });
    EXPECT_EQ(page.Combo6.text(), "");
    EXPECT_EQ(page.Combo6.list_index(), -1);
    EXPECT_EQ(page.Combo6.items(), (std::vector<std::string> { "10", "20", "30", "50", "75", "100",
                                                               "120", "150", "180", "200", "250",
                                                               "300", "500", "1000", "2000",
                                                               "5000", "8000", "10000" }));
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

    ASSERT_TRUE(runtime.click(page.Command7));
    expect_state(PageState::Open);
    expect_labels("100", texts::time_attack::total_time_at_rest);
    EXPECT_FALSE(runtime.click(page.Command6));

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
    EXPECT_FALSE(runtime.click(page.Command7)) << "the first click disables the toggle";

    // A click every 30 ms: the stopwatch ticks on the way.
    for (int n = 2; n <= 9; ++n) {
        runtime.advance(30);
        ASSERT_TRUE(runtime.click(page.Command6));
        expect_state(PageState::Running);
        EXPECT_EQ(page.Label14.caption(), std::to_string(10 - n));
    }
    runtime.advance(30);
    bool checked_while_open = false;
    runtime.on_message = [&](const platform::headless::Message&) {
        // The flags are all written before the record is shown.
        expect_state(PageState::Finished);
        checked_while_open = true;
    };
    ASSERT_TRUE(runtime.click(page.Command6));
    EXPECT_TRUE(checked_while_open);
    expect_state(PageState::Finished);
    expect_labels("0", "0");
    expect_clicks({ 0, 1, 0, 0, 0 });
    expect_stopwatch({ 4, 0, 0, 0 });
    expect_messages({ plain(record("0")) });

    runtime.advance(ticks(100));
    expect_labels("0", "0");
    EXPECT_FALSE(runtime.click(page.Command6)) << "no click counts after the finish";
}

TEST_F(PageTest, target_10000_carries_into_the_ten_thousands_and_finishes)
{
    lock("10000");
    click_times(9999);
    expect_state(PageState::Running);
    expect_labels("1", "Total Time");
    expect_clicks({ 9, 9, 9, 9, 0 });
    click_times(1);
    expect_state(PageState::Finished);
    expect_labels("0", "Total Time");
    expect_clicks({ 0, 0, 0, 0, 1 });
    expect_messages({ plain(record("Total Time")) });
}

// A measurement of 10 clicks with a wait between them: the record quotes Label22 as it stands at
// the finish.
struct RecordCase {
    std::string name;
    int clicks_before_the_wait;
    std::int64_t wait_ms;
    std::string remaining;        // Label14 after the wait
    std::string total_time;       // Label22 after the wait
    std::vector<float> stopwatch; // the bars after the wait, lowest place first
    std::string record;
};

void PrintTo(const RecordCase& row, std::ostream* out)
{
    *out << row.name;
}

class RecordAtTheFinish : public TimeAttackFixture, public testing::WithParamInterface<RecordCase> {};

TEST_P(RecordAtTheFinish, quotes_the_total_time_shown)
{
    const auto& row = GetParam();
    lock("10");
    click_times(row.clicks_before_the_wait);
    runtime.advance(row.wait_ms);
    expect_labels(row.remaining, row.total_time);
    expect_stopwatch(row.stopwatch);
    click_times(10 - row.clicks_before_the_wait);
    expect_state(PageState::Finished);
    expect_messages({ plain(row.record) });
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordAtTheFinish,
    testing::Values(RecordCase { "a_finish_before_the_first_tick_quotes_the_resting_total_time", 9, ticks(1) - 1, "1",
                                 "Total Time", { 0, 0, 0, 0 }, "あなたの記録は Total TimeSec. です。" },
                    RecordCase { "a_record_of_twelve_stopwatch_seconds", 1, ticks(120), "9", "12", { 0, 2, 10, 0 },
                                 "あなたの記録は 12Sec. です。" }),
    [](const auto& row) { return row.param.name; });

TEST_F(PageTest, stop_keeps_every_count_and_label_without_a_message)
{
    lock("50");
    click_times(5);
    runtime.advance(ticks(13));
    ASSERT_TRUE(runtime.click(page.Command4));
    expect_state(PageState::Stopped);
    expect_labels("45", "1");
    expect_clicks({ 5, 0, 0, 0, 0 });
    expect_stopwatch({ 3, 1, 0, 0 });
    EXPECT_TRUE(runtime.messages().empty());

    runtime.advance(ticks(100));
    expect_labels("45", "1");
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
    runtime.advance(ticks(25));
    click_times(19);
    expect_state(PageState::Finished);

    // The settings group is open again, but a new choice changes nothing else until RESET.
    ASSERT_TRUE(runtime.choose(page.Combo6, target_index("30")));
    expect_state(PageState::Finished);
    expect_labels("0", "2");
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
    runtime.advance(ticks(599 - 10));
    expect_stopwatch({ 9, 9, 50, 0 });
    runtime.advance(ticks(1));
    expect_stopwatch({ 0, 0, 0, 1 });
    expect_labels("999", "60");
    expect_state(PageState::Running);
}

// Restarting the wait on every click would let a fast player hold the stopwatch still.
TEST_F(PageTest, clicks_faster_than_the_stopwatch_do_not_hold_it_back)
{
    lock("1000");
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
    runtime.advance(ticks(6000) - 1);
    expect_labels("9999", "599");
    expect_stopwatch({ 9, 9, 50, 9 });
    EXPECT_TRUE(runtime.messages().empty());

    bool checked_while_open = false;
    runtime.on_message = [&](const platform::headless::Message&) {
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

    runtime.advance(ticks(100));
    expect_messages({ overflow() });
    expect_labels("9999", "600");
}

TEST_F(PageTest, a_click_after_an_overflow_runs_the_stopwatch_for_one_more_tick)
{
    lock("10000");
    click_times(1);
    runtime.advance(ticks(6000));
    for (int restart = 1; restart <= 10; ++restart) {
        click_times(1);
        expect_state(PageState::Running);
        EXPECT_EQ(page.Label14.caption(), std::to_string(9999 - restart));
        runtime.advance(ticks(1));
        expect_state(PageState::Overflowed);
        EXPECT_EQ(runtime.messages().size(), static_cast<std::size_t>(restart + 1));
        EXPECT_EQ(page.Label22.caption(), restart < 10 ? "600" : "601");
    }
    expect_stopwatch({ 0, 1, 0, 10 });
}

TEST_F(PageTest, an_overflowed_measurement_can_still_finish)
{
    lock("20");
    click_times(1);
    runtime.advance(ticks(6000));
    click_times(18);
    expect_state(PageState::Running);
    click_times(1);
    expect_state(PageState::Finished);
    expect_labels("0", "600");
    expect_messages({ overflow(), plain("あなたの記録は 600Sec. です。") });
    runtime.advance(ticks(10));
    expect_messages({ overflow(), plain("あなたの記録は 600Sec. です。") });
}

TEST_F(PageTest, stop_after_an_overflow)
{
    lock("100");
    click_times(1);
    runtime.advance(ticks(6000));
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
    lock("10000");
    click_times(1);
    runtime.advance(ticks(6000));
    for (int restart = 1; restart <= 610; ++restart) {
        ASSERT_TRUE(runtime.click(page.Command6)) << "restart " << restart;
        runtime.advance(ticks(1));
        ASSERT_EQ(page_state(page), PageState::Overflowed) << "restart " << restart;
    }
    expect_stopwatch({ 0, 1, 0, 11 });
    EXPECT_EQ(page.pgb_Min.max(), 11);
    expect_labels("9389", "661");
    EXPECT_EQ(runtime.messages().size(), 611u);

    ASSERT_TRUE(runtime.click(page.Command4));
    expect_state(PageState::Stopped);
    ASSERT_TRUE(runtime.click(page.Command5));
    expect_state(PageState::Open);
    expect_stopwatch({ 0, 0, 0, 0 });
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
    runtime.advance(ticks(6000));
    expect_messages({ overflow() });
    ASSERT_TRUE(runtime.select_tab(main.SSTab1, 0));
    expect_state(PageState::Overflowed);
    expect_labels("999", "600");
}

TEST_F(PageTest, measurements_follow_each_other)
{
    for (const char* target : { "10", "30", "10" }) {
        SCOPED_TRACE(target);
        lock(target);
        int n = std::stoi(target);
        click_times(1);
        runtime.advance(ticks(n));
        click_times(n - 1);
        expect_state(PageState::Finished);
        EXPECT_EQ(runtime.messages().back().text, record(std::to_string(n / 10)));
        ASSERT_TRUE(runtime.click(page.Command5));
        expect_state(PageState::Open);
    }
}

TEST_F(PageTest, focus_moves_through_the_page_in_its_order)
{
    EXPECT_EQ(page.focus_order(), (std::vector<platform::Control*> { &page.Command7, &page.Command6,
                                                                    &page.Command5, &page.Command4,
                                                                    &page.Combo6, &page.cmb_exp_Time }));
    main.set_focus(page.Command7);
    runtime.press_key(main, platform::headless::Key::Tab);
    EXPECT_EQ(main.focused(), &page.Combo6) << "disabled buttons are skipped";
}

// pgb_Min is drawn over Shape3, which lies within it once both are in whole pixels (its
// bottom edge is 2 twips lower); every control lies within its container.
TEST_F(PageTest, the_layout_keeps_shape3_under_pgb_min_and_every_control_inside_its_container)
{
    const auto& controls = main.controls();
    auto position = [&](const platform::Control& control) {
        return std::find(controls.begin(), controls.end(), &control) - controls.begin();
    };
    EXPECT_LT(position(page.Shape3), position(page.pgb_Min));
    auto pixels = [](float twips) { return std::lround(twips / platform::Runtime::twips_per_pixel); };
    const auto& shape = page.Shape3.rect();
    const auto& bar = page.pgb_Min.rect();
    EXPECT_GE(pixels(shape.left), pixels(bar.left));
    EXPECT_GE(pixels(shape.top), pixels(bar.top));
    EXPECT_LE(pixels(shape.left + shape.width), pixels(bar.left + bar.width));
    EXPECT_LE(pixels(shape.top + shape.height), pixels(bar.top + bar.height));

    for (platform::Control* container : { page.Frame5.parent(), static_cast<platform::Control*>(&page.Frame5),
                                          static_cast<platform::Control*>(&page.Frame6),
                                          static_cast<platform::Control*>(&page.Frame4) }) {
        for (platform::Control* child : container->children()) {
            if (child->kind() == platform::ControlKind::Timer)
                continue;
            EXPECT_GE(child->left(), 0) << child->name();
            EXPECT_GE(child->top(), 0) << child->name();
            EXPECT_LE(child->left() + child->width(), container->width()) << child->name();
            EXPECT_LE(child->top() + child->height(), container->height()) << child->name();
        }
    }
}

} // namespace
} // namespace tappaloo::time_attack
