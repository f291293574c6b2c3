#include "counters/digit_bar_counter.h"
#include "counters/rows.h"
#include "platform/headless/headless_runtime.h"
#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tappaloo::counters {
namespace {

using platform::ProgressBar;
using platform::Rect;

// The bars of the three rows, each at its window's range, on a form of their own.
struct BarsForm : platform::Form {
    explicit BarsForm(platform::Runtime& runtime)
        : Form("BarsForm", runtime, Rect { 0, 0, 6000, 6000 })
    {
    }
    ProgressBar& bar(const char* name, float max)
    {
        return add<ProgressBar>(name, *this, Rect { 0, 0, 2415, 375 }, max);
    }
    ProgressBar& pgb_One2 = bar("pgb_One2", 10);
    ProgressBar& pgb_Ten2 = bar("pgb_Ten2", 10);
    ProgressBar& pgb_Hand2 = bar("pgb_Hand2", 10);
    ProgressBar& pgb_Sen2 = bar("pgb_Sen2", 10);
    ProgressBar& pgb_Mil2 = bar("pgb_Mil2", 10);
    ProgressBar& pgb_None2 = bar("pgb_None2", 10);
    ProgressBar& pgb_None = bar("pgb_None", 10);
    ProgressBar& pgb_Sec = bar("pgb_Sec", 60);
    ProgressBar& pgb_Min = bar("pgb_Min", 10);
    ProgressBar& pgb_One = bar("pgb_One", 10);
    ProgressBar& pgb_Ten = bar("pgb_Ten", 10);
    ProgressBar& pgb_Hand = bar("pgb_Hand", 10);
};

// Records every write of a bar's value or range, in order.
struct WriteLog : platform::ControlObserver {
    std::vector<std::pair<std::string, float>> writes;
    void control_changed(platform::Control& control, platform::Property property) override
    {
        if (property == platform::Property::Value)
            writes.emplace_back(control.name(), static_cast<ProgressBar&>(control).value());
    }
};

enum class Row {
    TimeAttack,
    Stopwatch,
    CountAttack,
};

class RowsTest : public testing::Test {
protected:
    platform::headless::HeadlessRuntime runtime;
    BarsForm form { runtime };
    DigitBarCounter time_attack = time_attack_row(form.pgb_One2, form.pgb_Ten2, form.pgb_Hand2,
                                                  form.pgb_Sen2, form.pgb_Mil2);
    DigitBarCounter stopwatch = stopwatch_row(form.pgb_None2, form.pgb_None, form.pgb_Sec, form.pgb_Min);
    DigitBarCounter count_attack = count_attack_row(form.pgb_One, form.pgb_Ten, form.pgb_Hand);

    DigitBarCounter& row(Row which)
    {
        switch (which) {
        case Row::TimeAttack: return time_attack;
        case Row::Stopwatch: return stopwatch;
        case Row::CountAttack: return count_attack;
        }
        return time_attack;
    }

    static std::vector<float> values(const DigitBarCounter& counter)
    {
        std::vector<float> result;
        for (std::size_t k = 0; k < counter.size(); ++k)
            result.push_back(counter.place(k).value());
        return result;
    }

    // Writes the bars directly, as if earlier increments had left them so.
    static void set_values(DigitBarCounter& counter, const std::vector<float>& start)
    {
        ASSERT_EQ(start.size(), counter.size());
        for (std::size_t k = 0; k < counter.size(); ++k) {
            counter.place(k).bar().set_max(std::max(counter.place(k).max_at_rest(), start[k]));
            counter.place(k).bar().set_value(start[k]);
        }
    }
};

struct CarryCase : testing_support::NamedRow {
    Row row;
    std::vector<float> start; // lowest place first
    int increments;
    std::vector<float> end;
    float total;
    float top_max; // the top bar's range afterwards
    bool top_reached;
};

class CarryTest : public RowsTest, public testing::WithParamInterface<CarryCase> {};

TEST_P(CarryTest, increments_carry_and_total)
{
    const auto& c = GetParam();
    auto& counter = row(c.row);
    set_values(counter, c.start);
    for (int i = 0; i < c.increments; ++i)
        counter.increment();
    EXPECT_EQ(values(counter), c.end);
    EXPECT_EQ(counter.total(), c.total);
    EXPECT_EQ(counter.top().max(), c.top_max);
    EXPECT_EQ(counter.top_reached(), c.top_reached);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CarryTest,
    testing::Values(
        CarryCase { "time_attack_first_click", Row::TimeAttack, { 0, 0, 0, 0, 0 }, 1, { 1, 0, 0, 0, 0 }, 1, 10, false },
        CarryCase { "time_attack_ten_clicks_carry_into_the_tens", Row::TimeAttack, { 0, 0, 0, 0, 0 }, 10, { 0, 1, 0, 0, 0 }, 10, 10, false },
        CarryCase { "time_attack_99_to_100", Row::TimeAttack, { 9, 9, 0, 0, 0 }, 1, { 0, 0, 1, 0, 0 }, 100, 10, false },
        CarryCase { "time_attack_9999_ripples_to_10000", Row::TimeAttack, { 9, 9, 9, 9, 0 }, 1, { 0, 0, 0, 0, 1 }, 10000, 10, false },
        CarryCase { "time_attack_top_is_never_tested_at_its_max", Row::TimeAttack, { 9, 9, 9, 9, 9 }, 1, { 0, 0, 0, 0, 10 }, 100000, 10, false },
        CarryCase { "time_attack_top_widens_past_its_max", Row::TimeAttack, { 9, 9, 9, 9, 10 }, 1, { 0, 0, 0, 0, 11 }, 110000, 11, false },
        CarryCase { "count_attack_ten_clicks_carry_into_the_tens", Row::CountAttack, { 0, 0, 0 }, 10, { 0, 1, 0 }, 10, 10, false },
        CarryCase { "count_attack_999_to_1000_fills_the_top_bar", Row::CountAttack, { 9, 9, 9 }, 1, { 0, 0, 10 }, 1000, 10, false },
        CarryCase { "count_attack_1099_to_1100_widens_the_top_bar", Row::CountAttack, { 9, 9, 10 }, 1, { 0, 0, 11 }, 1100, 11, false },
        // 16777216 (2^24) is the last whole number from which a float steps by one: the hundreds
        // stop there, the lower places still count, and the total is rounded to a float.
        CarryCase { "count_attack_largest_total", Row::CountAttack, { 8, 9, 16777216 }, 1, { 9, 9, 16777216 }, 1677721728, 16777216, false },
        CarryCase { "count_attack_top_stops_growing_at_2_to_the_24", Row::CountAttack, { 9, 9, 16777216 }, 1, { 0, 0, 16777216 }, 1677721600, 16777216, false },
        CarryCase { "stopwatch_first_tick_totals_zero", Row::Stopwatch, { 0, 0, 0, 0 }, 1, { 1, 0, 0, 0 }, 0, 10, false },
        CarryCase { "stopwatch_tenth_tick_is_one_second", Row::Stopwatch, { 0, 0, 0, 0 }, 10, { 0, 1, 0, 0 }, 1, 10, false },
        CarryCase { "stopwatch_ten_seconds_step_the_tens_by_ten", Row::Stopwatch, { 9, 9, 0, 0 }, 1, { 0, 0, 10, 0 }, 10, 10, false },
        CarryCase { "stopwatch_59_9_to_one_minute", Row::Stopwatch, { 9, 9, 50, 0 }, 1, { 0, 0, 0, 1 }, 60, 10, false },
        CarryCase { "stopwatch_600_ticks_make_a_minute", Row::Stopwatch, { 0, 0, 0, 0 }, 600, { 0, 0, 0, 1 }, 60, 10, false },
        CarryCase { "stopwatch_5999_ticks_stay_below_the_limit", Row::Stopwatch, { 0, 0, 0, 0 }, 5999, { 9, 9, 50, 9 }, 599, 10, false },
        CarryCase { "stopwatch_6000th_tick_reaches_ten_minutes", Row::Stopwatch, { 9, 9, 50, 9 }, 1, { 0, 0, 0, 10 }, 600, 10, true },
        CarryCase { "stopwatch_ticks_past_ten_minutes_stay_reached", Row::Stopwatch, { 0, 0, 0, 10 }, 1, { 1, 0, 0, 10 }, 600, 10, true },
        CarryCase { "stopwatch_carry_past_ten_minutes_widens_the_minutes", Row::Stopwatch, { 9, 9, 50, 10 }, 1, { 0, 0, 0, 11 }, 660, 11, true }),
    testing_support::row_name);

struct TotalCase : testing_support::NamedRow {
    Row row;
    std::vector<float> values;
    float total;
};

class TotalTest : public RowsTest, public testing::WithParamInterface<TotalCase> {};

TEST_P(TotalTest, weighs_each_place)
{
    const auto& c = GetParam();
    set_values(row(c.row), c.values);
    EXPECT_EQ(row(c.row).total(), c.total);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TotalTest,
    testing::Values(TotalCase { "time_attack_every_place", Row::TimeAttack, { 1, 2, 3, 4, 1 }, 14321 },
                    TotalCase { "count_attack_every_place", Row::CountAttack, { 7, 3, 5 }, 537 },
                    TotalCase { "stopwatch_ignores_the_ticks", Row::Stopwatch, { 7, 3, 20, 0 }, 23 },
                    TotalCase { "stopwatch_minutes_are_sixty_seconds", Row::Stopwatch, { 9, 4, 30, 2 }, 154 }),
    testing_support::row_name);

// Every count up to the largest target: the bars hold its decimal digits and total it.
TEST_F(RowsTest, time_attack_bars_are_the_decimal_digits_of_every_count)
{
    for (int n = 1; n <= 10000; ++n) {
        time_attack.increment();
        std::vector<float> digits { float(n % 10), float(n / 10 % 10), float(n / 100 % 10),
                                    float(n / 1000 % 10), float(n / 10000) };
        ASSERT_EQ(values(time_attack), digits) << "after " << n << " increments";
        ASSERT_EQ(time_attack.total(), float(n)) << "after " << n << " increments";
    }
}

TEST_F(RowsTest, count_attack_bars_are_the_decimal_digits_of_every_count)
{
    for (int n = 1; n <= 1200; ++n) {
        count_attack.increment();
        std::vector<float> digits { float(n % 10), float(n / 10 % 10), float(n / 100) };
        ASSERT_EQ(values(count_attack), digits) << "after " << n << " increments";
        ASSERT_EQ(count_attack.total(), float(n)) << "after " << n << " increments";
    }
    EXPECT_EQ(count_attack.top().max(), 12) << "the hundreds widen to hold 12";
}

// The count attack's clicks have no bound (a gauge interval of up to 2147483647 ms leaves
// time for any number), so its widening hundreds bar sets the largest total any row reaches:
// the bar grows by one every hundred clicks until a float's step of one is lost, and the
// largest total is that bar with 99 below it, 100 x 2^24 + 99, rounded to 1677721728 (floats
// are 128 apart there). The time-attack row stops at its target, at most 10000, and the
// stopwatch at ten minutes, with one tick more per click after that.
TEST_F(RowsTest, count_attack_total_peaks_where_the_hundreds_stop_growing)
{
    set_values(count_attack, { 0, 0, 16777214 });
    float largest = 0;
    for (int n = 1; n <= 1000; ++n) {
        count_attack.increment();
        largest = std::max(largest, count_attack.total());
    }
    EXPECT_EQ(count_attack.top().value(), 16777216);
    EXPECT_EQ(largest, 1677721728);
}

// Ticks, seconds, tens of seconds and minutes; the total counts whole seconds.
TEST_F(RowsTest, stopwatch_bars_tell_every_tick_count)
{
    for (int n = 1; n <= 7000; ++n) {
        stopwatch.increment();
        std::vector<float> places { float(n % 10), float(n / 10 % 10), float(n / 100 % 6 * 10),
                                    float(n / 600) };
        ASSERT_EQ(values(stopwatch), places) << "after " << n << " ticks";
        ASSERT_EQ(stopwatch.total(), float(n / 10)) << "after " << n << " ticks";
        ASSERT_EQ(stopwatch.top_reached(), n >= 6000) << "after " << n << " ticks";
    }
}

// The carry pass writes a place back to 0 before it steps the next one, and tests that next
// place in the same pass.
TEST_F(RowsTest, a_ripple_writes_each_place_in_turn)
{
    set_values(time_attack, { 9, 9, 9, 9, 0 });
    WriteLog log;
    form.add_observer(log);
    time_attack.increment();
    form.remove_observer(log);
    EXPECT_EQ(log.writes, (std::vector<std::pair<std::string, float>> { { "pgb_One2", 10 }, { "pgb_One2", 0 }, { "pgb_Ten2", 10 }, { "pgb_Ten2", 0 }, { "pgb_Hand2", 10 }, { "pgb_Hand2", 0 }, { "pgb_Sen2", 10 }, { "pgb_Sen2", 0 }, { "pgb_Mil2", 1 } }));
}

struct ResetCase : testing_support::NamedRow {
    Row row;
    std::vector<std::string> order;
};

class ResetTest : public RowsTest, public testing::WithParamInterface<ResetCase> {};

TEST_P(ResetTest, clears_every_place_in_the_row_order)
{
    const auto& c = GetParam();
    auto& counter = row(c.row);
    std::vector<float> start;
    for (std::size_t k = 0; k < counter.size(); ++k)
        start.push_back(counter.place(k).step());
    set_values(counter, start);
    WriteLog log;
    form.add_observer(log);
    counter.reset();
    form.remove_observer(log);
    std::vector<std::string> order;
    for (const auto& [name, value] : log.writes) {
        EXPECT_EQ(value, 0) << name;
        order.push_back(name);
    }
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(counter.total(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ResetTest,
    testing::Values(
        ResetCase { "time_attack_lowest_first", Row::TimeAttack, { "pgb_One2", "pgb_Ten2", "pgb_Hand2", "pgb_Sen2", "pgb_Mil2" } },
        ResetCase { "stopwatch_highest_first", Row::Stopwatch, { "pgb_Min", "pgb_Sec", "pgb_None", "pgb_None2" } },
        ResetCase { "count_attack_highest_first", Row::CountAttack, { "pgb_Hand", "pgb_Ten", "pgb_One" } }),
    testing_support::row_name);

// A widened bar would otherwise show one minute as a tenth of an eleven-minute bar.
TEST_F(RowsTest, reset_gives_a_widened_top_bar_its_range_back)
{
    set_values(stopwatch, { 9, 9, 50, 10 });
    stopwatch.increment();
    ASSERT_EQ(form.pgb_Min.max(), 11);
    stopwatch.reset();
    EXPECT_EQ(form.pgb_Min.max(), 10);
    EXPECT_EQ(form.pgb_Min.value(), 0);
    EXPECT_FALSE(stopwatch.top_reached());
}

TEST_F(RowsTest, rows_give_their_bars_the_ranges_of_their_places)
{
    platform::headless::HeadlessRuntime other_runtime;
    BarsForm other { other_runtime };
    other.pgb_Sec.set_max(10);
    auto row = stopwatch_row(other.pgb_None2, other.pgb_None, other.pgb_Sec, other.pgb_Min);
    EXPECT_EQ(other.pgb_Sec.max(), 60);
    EXPECT_EQ(row.place(2).step(), 10);
}

} // namespace
} // namespace tappaloo::counters
