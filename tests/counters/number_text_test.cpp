#include "counters/number_text.h"

#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tappaloo::counters {
namespace {

struct TextCase : testing_support::NamedRow {
    double number;
    const char* text;
};

class NumberTextTest : public testing::TestWithParam<TextCase> {};

// Every row's number is a float too, so both precisions are held to it: the labels write
// float totals, the remaining count is a double.
TEST_P(NumberTextTest, is_the_shortest_decimal_form)
{
    EXPECT_EQ(number_text(GetParam().number), GetParam().text);
    auto single = static_cast<float>(GetParam().number);
    ASSERT_EQ(static_cast<double>(single), GetParam().number) << "not a float";
    EXPECT_EQ(number_text(single), GetParam().text) << "in single precision";
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberTextTest,
    testing::Values(TextCase { "zero", 0.0, "0" },
                    TextCase { "negative_zero_has_no_sign", -0.0, "0" },
                    TextCase { "whole_number_has_no_point", 25.0, "25" },
                    TextCase { "largest_target", 10000.0, "10000" },
                    TextCase { "remaining_count", 99.0, "99" },
                    TextCase { "stopwatch_overflow_total", 600.0, "600" },
                    TextCase { "past_a_million_stays_plain", 1234567.0, "1234567" },
                    TextCase { "hundred_thousand_has_no_exponent", 100000.0, "100000" },
                    TextCase { "million_has_no_exponent", 1000000.0, "1000000" },
                    TextCase { "ten_million_has_no_exponent", 10000000.0, "10000000" },
                    // The largest total a row reaches: the count attack's, where its widening
                    // hundreds bar stops growing in single precision (digit_bar_counter_test).
                    // Every digit is the float's own, none rounded away.
                    TextCase { "largest_count_attack_total_is_exact", 1677721728.0, "1677721728" },
                    TextCase { "negative_keeps_its_sign", -3.0, "-3" },
                    TextCase { "fraction", 0.5, "0.5" }),
    testing_support::row_name);

// A total is a whole float; from 2^24 on, floats are 2, 4, ... 128 apart, and each is written with
// all of its digits. A spread of the floats up to the largest total, taken by their bit patterns
// (each float from 2^24 on is a whole number), and the largest itself.
TEST(NumberText, whole_floats_up_to_the_largest_total_read_as_their_integers)
{
    for (std::int64_t n = 0; n < (1 << 24); n += 4099)
        ASSERT_EQ(number_text(static_cast<float>(n)), std::to_string(n));
    const auto first = std::bit_cast<std::uint32_t>(16777216.0f);
    const auto last = std::bit_cast<std::uint32_t>(1677721728.0f);
    for (std::uint32_t bits = first;; bits = std::min(bits + 61, last)) {
        auto f = std::bit_cast<float>(bits);
        ASSERT_EQ(number_text(f), std::to_string(static_cast<std::int64_t>(f)));
        if (bits == last)
            break;
    }
}

TEST(NumberText, single_precision_is_written_as_its_own_shortest_form)
{
    EXPECT_EQ(number_text(0.1f), "0.1");
    EXPECT_EQ(number_text(60.0f), "60");
}

// The text is what std::to_chars writes for the number in fixed notation with no precision (the
// shortest that reads back, never an exponent), across the kinds of numbers there are: whole
// ones, tenths, tiny and huge ones, and the awkward cases of binary fractions.
TEST(NumberText, writes_what_to_chars_writes_in_fixed_notation)
{
    auto expected = [](auto number) {
        if (number == 0)
            return std::string("0");
        char buffer[400];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
        EXPECT_EQ(error, std::errc());
        return std::string(buffer, end);
    };
    std::vector<double> numbers { 1, 9, 10, 100, 1000, 1e15, 1e16, 1e17, 1e21, 1e22, 123456789012345678.0,
                                  0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 1e-5, 1.5e-7, 123.456, 5e-324, 1.7976931348623157e308,
                                  0.1 + 0.2, 100.5, 599.9, 4294967295.0, 2147483647.0 };
    for (int i = 0; i <= 6000; ++i)
        numbers.push_back(i / 10.0);
    for (int i = 0; i < 300; ++i)
        numbers.push_back(std::ldexp(1.0 + i / 301.0, i - 150));
    for (double number : numbers) {
        EXPECT_EQ(number_text(number), expected(number)) << number;
        EXPECT_EQ(number_text(-number), expected(-number)) << -number;
        auto single = static_cast<float>(number);
        if (std::isfinite(single)) {
            EXPECT_EQ(number_text(single), expected(single)) << single;
        }
    }
}

TEST(ReadDecimal, reads_every_target_entry)
{
    EXPECT_EQ(read_decimal("10"), 10.0);
    EXPECT_EQ(read_decimal("75"), 75.0);
    EXPECT_EQ(read_decimal("10000"), 10000.0);
}

TEST(ReadDecimalDeathTest, text_that_is_no_number_is_a_programming_mistake)
{
    EXPECT_DEATH(read_decimal(""), "decimal number");
    EXPECT_DEATH(read_decimal("10x"), "decimal number");
    EXPECT_DEATH(read_decimal(" 10"), "decimal number");
    EXPECT_DEATH(read_decimal("1e3"), "decimal number");
    EXPECT_DEATH(read_decimal("+10"), "decimal number");
}

} // namespace
} // namespace tappaloo::counters
