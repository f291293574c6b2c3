// Quit at any moment, headless: Quit, the close box, and Enter or Space on the focused Quit end
// the program at once, with no message and no timer left, whatever runs. While a message box or
// a modal window is up, the main window takes none of them, as on the platform: the program goes
// on, and the same Quit ends it once the box or window is closed.

#include "tests/explore/world.h"

#include "resources/time_attack_texts.h"
#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace tappaloo::explore {
namespace {

using platform::headless::Key;

// Brings the focus to Quit with Tab, as a player does, and presses key.
bool key_on_quit(World& w, Key key)
{
    for (int i = 0; i < 20 && w.main.focused() != &w.main.cmb_Close; ++i) {
        if (!w.runtime.press_key(w.main, Key::Tab))
            return false;
    }
    return w.runtime.press_key(w.main, key);
}

struct Way : testing_support::NamedRow {
    std::function<bool(World&)> quit;
};

const std::vector<Way> ways {
    { "quit", [](World& w) { return w.runtime.click(w.main.cmb_Close); } },
    { "close_box", [](World& w) { return w.runtime.close_box(w.main); } },
    { "enter_on_quit", [](World& w) { return key_on_quit(w, Key::Enter); } },
    { "space_on_quit", [](World& w) { return key_on_quit(w, Key::Space); } },
};

void start_stopwatch(World& w)
{
    ASSERT_TRUE(w.runtime.select_tab(w.main.SSTab1, 0));
    ASSERT_TRUE(w.runtime.choose(w.main.time_page.Combo6, 17)); // 10000
    ASSERT_TRUE(w.runtime.click(w.main.time_page.Command7));
    ASSERT_TRUE(w.runtime.click(w.main.time_page.Command6));
    w.runtime.advance(1000);
}

void start_gauge(World& w)
{
    ASSERT_TRUE(w.runtime.select_tab(w.main.SSTab1, 1));
    ASSERT_TRUE(w.runtime.type(w.main.count_page.Combo3, "200"));
    ASSERT_TRUE(w.runtime.click(w.main.count_page.cmb_Setting2));
    ASSERT_TRUE(w.runtime.click(w.main.count_page.cmb_Start2));
    w.runtime.advance(1000);
}

// The time attack at 10 with nine clicks made while the gauge runs: the next click shows the
// record.
void one_click_before_the_time_attack_record_while_the_gauge_runs(World& w)
{
    ASSERT_TRUE(w.runtime.choose(w.main.time_page.Combo6, 0)); // 10
    ASSERT_TRUE(w.runtime.click(w.main.time_page.Command7));
    start_gauge(w);
    ASSERT_TRUE(w.runtime.select_tab(w.main.SSTab1, 0));
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(w.runtime.click(w.main.time_page.Command6));
}

struct Moment : testing_support::NamedRow {
    std::function<void(World&)> reach;
};

const std::vector<Moment> moments {
    { "right_after_start", [](World&) {} },
    { "while_the_stopwatch_runs", start_stopwatch },
    { "while_the_gauge_runs", start_gauge },
    { "while_both_run_with_page_0_in_front", [](World& w) { start_gauge(w); start_stopwatch(w); } },
    { "while_both_run_with_page_1_in_front", [](World& w) { start_stopwatch(w); start_gauge(w); } },
    { "after_the_overflow", [](World& w) { start_stopwatch(w); w.runtime.advance(6000 * 60); } },
    { "after_the_gauge_filled", [](World& w) { start_gauge(w); w.runtime.advance(6000); } },
    { "after_stop", [](World& w) { start_stopwatch(w); ASSERT_TRUE(w.runtime.click(w.main.time_page.Command4)); } },
};

class QuitAtAnyMoment : public testing::TestWithParam<std::tuple<Moment, Way>> {};

TEST_P(QuitAtAnyMoment, ends_the_program_with_no_message)
{
    const auto& [moment, way] = GetParam();
    World w;
    moment.reach(w);
    ASSERT_FALSE(w.runtime.ended());
    auto messages = w.runtime.messages().size();
    w.runtime.on_message = [](const platform::headless::Message& m) { ADD_FAILURE() << "a message while quitting: " << m.text; };
    EXPECT_TRUE(way.quit(w));
    EXPECT_EQ(left_after_quit(w), "");
    EXPECT_EQ(w.runtime.messages().size(), messages);
    w.runtime.advance(1000000);
    EXPECT_EQ(w.runtime.messages().size(), messages) << "nothing ticks after the end";
}

INSTANTIATE_TEST_SUITE_P(Moments, QuitAtAnyMoment, testing::Combine(testing::ValuesIn(moments), testing::ValuesIn(ways)),
                         [](const auto& row) { return std::get<0>(row.param).name + "_" + std::get<1>(row.param).name; });

// A box or window that is up while a measurement runs on the other page.
struct Blocking : testing_support::NamedRow {
    std::function<void(World&)> reach; // what runs meanwhile
    std::function<void(World&)> open;  // opens the box or window; returns once it is closed
};

// clang-format off
const std::vector<Blocking> blockings {
    { "count_attack_exclamation_while_the_stopwatch_runs", start_stopwatch, [](World& w) {
         ASSERT_TRUE(w.runtime.select_tab(w.main.SSTab1, 1));
         ASSERT_TRUE(w.runtime.click(w.main.count_page.cmb_Setting2)); // the field is empty
     } },
    { "time_attack_record_while_the_gauge_runs", one_click_before_the_time_attack_record_while_the_gauge_runs,
      [](World& w) { ASSERT_TRUE(w.runtime.click(w.main.time_page.Command6)); } },
    { "overflow_message_with_page_1_in_front", [](World& w) { start_stopwatch(w); ASSERT_TRUE(w.runtime.select_tab(w.main.SSTab1, 1)); },
      [](World& w) { w.runtime.advance(6000 * 60); } },
    { "gauge_record_with_page_0_in_front", [](World& w) { start_gauge(w); start_stopwatch(w); }, [](World& w) { w.runtime.advance(6000); } },
    { "count_explanation_while_the_stopwatch_runs", start_stopwatch, [](World& w) {
         ASSERT_TRUE(w.runtime.select_tab(w.main.SSTab1, 1));
         ASSERT_TRUE(w.runtime.click(w.main.count_page.cmb_exp_Count));
     } },
    { "time_explanation_while_the_gauge_runs", start_gauge, [](World& w) {
         ASSERT_TRUE(w.runtime.select_tab(w.main.SSTab1, 0));
         ASSERT_TRUE(w.runtime.click(w.main.time_page.cmb_exp_Time));
     } },
    { "version_window_while_both_run", [](World& w) { start_stopwatch(w); start_gauge(w); },
      [](World& w) { ASSERT_TRUE(w.runtime.click(w.main.cmb_Ver)); } },
};
// clang-format on

class QuitWhileABoxOrWindowIsUp : public testing::TestWithParam<Blocking> {};

TEST_P(QuitWhileABoxOrWindowIsUp, is_refused_then_ends_the_program_once_it_is_closed)
{
    World w;
    GetParam().reach(w);
    int tries = 0;
    auto try_every_way = [&] {
        ++tries;
        for (const auto& way : ways) {
            EXPECT_FALSE(way.quit(w)) << way.name << " was taken";
            EXPECT_FALSE(w.runtime.ended()) << way.name << " ended the program";
        }
    };
    w.runtime.on_message = [&](const platform::headless::Message&) { try_every_way(); };
    w.runtime.on_modal = [&](platform::Form&) { try_every_way(); };
    GetParam().open(w);
    ASSERT_EQ(tries, 1) << "one box or window came up";

    auto messages = w.runtime.messages().size();
    w.runtime.on_message = nullptr;
    EXPECT_TRUE(w.runtime.click(w.main.cmb_Close));
    EXPECT_EQ(left_after_quit(w), "");
    EXPECT_EQ(w.runtime.messages().size(), messages);
}

INSTANTIATE_TEST_SUITE_P(Blockings, QuitWhileABoxOrWindowIsUp, testing::ValuesIn(blockings),
                         testing_support::row_name);

// A fault the random explorer found: a box that a tick opened while another box was up stopped
// the headless program with an assertion, where the platform shows both.
TEST(NestedMessageBoxes, the_gauge_fills_while_the_time_attack_record_is_up_and_shows_its_own_record)
{
    World w;
    ASSERT_NO_FATAL_FAILURE(one_click_before_the_time_attack_record_while_the_gauge_runs(w));
    std::vector<std::string> answered;
    w.runtime.on_message = [&](const platform::headless::Message& m) {
        if (answered.empty() && m.text.find("Sec.") != std::string::npos)
            w.runtime.advance(6000); // the player waits with the record on the screen
        answered.push_back(m.text);
    };
    ASSERT_TRUE(w.runtime.click(w.main.time_page.Command6));
    // The record came before the stopwatch's first tick, so it quotes the label's resting text.
    EXPECT_EQ(answered, (std::vector<std::string> { "あなたの記録は 1回 です。", "あなたの記録は Total TimeSec. です。" }));
    EXPECT_EQ(w.main.count_page.Shape2.width(), 5950);
    EXPECT_TRUE(w.runtime.can_use(w.main.time_page.Command5)) << "the time attack waits for RESET";
}

} // namespace
} // namespace tappaloo::explore
