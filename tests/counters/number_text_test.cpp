/*
 * Checks number_text against hand-written texts and then against std::to_chars over several
 * thousand doubles and their float counterparts, and read_decimal on texts it accepts and texts
 * that end the process. The two functions are tested apart, and no state passes between the tests.
 */
#include "counters/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace tappaloo::counters {
namespace {

struct TextCase {
    const char* name;
    double number;
    const char* text;

    // GoogleTest finds this through the argument's type and prints the name in failure messages;
    // without it the struct would be shown as raw bytes.
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class NumberTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(NumberTextTest, is_the_shortest_decimal_form)
{
    EXPECT_EQ(number_text(GetParam().number), GetParam().text);
}

// The name field becomes the test's suffix, so it has to be unique here and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberTextTest,
    testing::Values(TextCase { "zero", 0.0, "0" },
                    TextCase { "negative_zero_has_no_sign", -0.0, "0" },
                    TextCase { "whole_number_has_no_point", 25.0, "25" },
                    TextCase { "largest_target", 10000.0, "10000" },
                    TextCase { "remaining_count", 99.0, "99" },
                    TextCase { "stopwatch_overflow_total", 600.0, "600" },
                    TextCase { "past_a_million_stays_plain", 1234567.0, "1234567" },
                    TextCase { "negative_keeps_its_sign", -3.0, "-3" },
                    TextCase { "fraction", 0.5, "0.5" }),
    [](const auto& row_info) { return std::string(row_info.param.name); });

TEST(NumberText, single_precision_is_written_as_its_own_shortest_form)
{
    // Widened to double, 0.1f is 0.10000000149011612, so "0.1" comes out only if the float is
    // formatted as a float.
    EXPECT_EQ(number_text(0.1f), "0.1");
    EXPECT_EQ(number_text(60.0f), "60");
}

// The text is what std::to_chars writes for the number without a format, across the kinds of
// numbers there are: whole ones, tenths, tiny and huge ones, and the awkward cases of binary
// fractions.
TEST(NumberText, writes_what_to_chars_writes)
{
    // Zero is handled first because to_chars writes -0.0 as "-0", while number_text drops the
    // sign.
    auto expected = [](auto number) {
        if (number == 0)
            return std::string("0");
        char buffer[64];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
        EXPECT_EQ(error, std::errc());
        return std::string(buffer, end);
    };
    std::vector<double> numbers { 1, 9, 10, 100, 1000, 1e15, 1e16, 1e17, 1e21, 1e22, 123456789012345678.0,
                                  0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 1e-5, 1.5e-7, 123.456, 5e-324, 1.7976931348623157e308,
                                  0.1 + 0.2, 100.5, 599.9, 4294967295.0, 2147483647.0 };
    // Tenths from 0 to 600; i = 0 also brings in negative zero, through the negated check below.
    for (int i = 0; i <= 6000; ++i)
        numbers.push_back(i / 10.0);
    // The factor stays in [1, 2), so each i gets its own binary exponent, from -150 to 149.
    for (int i = 0; i < 300; ++i)
        numbers.push_back(std::ldexp(1.0 + i / 301.0, i - 150));
    for (double number : numbers) {
        EXPECT_EQ(number_text(number), expected(number)) << number;
        EXPECT_EQ(number_text(-number), expected(-number)) << -number;
        auto single = static_cast<float>(number);
        // Doubles too large for a float, such as 1e308, become infinite and are left out.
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
