#include "counters/number_text.h"

#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <string>

namespace tappaloo::counters {
namespace {

struct TextCase : testing_support::NamedRow {
    double number;
    const char* text;
};

class NumberTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(NumberTextTest, is_the_shortest_decimal_form)
{
    EXPECT_EQ(number_text(GetParam().number), GetParam().text);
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
                    TextCase { "negative_keeps_its_sign", -3.0, "-3" },
                    TextCase { "fraction", 0.5, "0.5" }),
    testing_support::row_name);

TEST(NumberText, single_precision_is_written_as_its_own_shortest_form)
{
    EXPECT_EQ(number_text(0.1f), "0.1");
    EXPECT_EQ(number_text(60.0f), "60");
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
}

} // namespace
} // namespace tappaloo::counters
