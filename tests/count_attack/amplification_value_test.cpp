/*
 * Checks parse_amplification_value against two tables of texts, those that must give a number and
 * those that must give none. One parameterized test compares the whole optional, so a refused text
 * has to give nullopt and not 0 or a partly read number. The accepted values run from 1 to
 * 2147483647, the largest std::int32_t, in ASCII or full-width digits with ASCII or ideographic
 * blanks around them.
 */
#include "count_attack/amplification_value.h"

#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tappaloo::count_attack {
namespace {

struct ParseCase : testing_support::NamedRow {
    // Raw bytes, not always valid UTF-8: a row may hold a NUL or a character cut short.
    std::string text;
    std::optional<std::int32_t> value;
};

class ParseAmplificationValue : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseAmplificationValue, reads_only_whole_numbers_from_one_up)
{
    EXPECT_EQ(parse_amplification_value(GetParam().text), GetParam().value) << "text: \"" << GetParam().text << '"';
}

// U+3000, the blank as wide as a full-width digit; in UTF-8 it takes three bytes.
const std::string ideographic_blank = "\u3000";

// Leading zeros carry no weight, however many: a thousand of them before 25 still read as 25, so
// the length of a text alone may not refuse it.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ParseAmplificationValue,
    ::testing::Values(
        ParseCase { "list_entry", "50", 50 },
        ParseCase { "smallest", "1", 1 },
        ParseCase { "largest_interval", "2147483647", 2147483647 },
        ParseCase { "ascii_blanks_around", " 50 ", 50 },
        ParseCase { "several_blanks_around", "   70  ", 70 },
        ParseCase { "ideographic_blanks_around", ideographic_blank + "120" + ideographic_blank, 120 },
        ParseCase { "full_width_digits", "５０", 50 },
        ParseCase { "full_width_zero_to_nine", "１０２３４５６７８９", 1023456789 },
        ParseCase { "full_width_largest", "２１４７４８３６４７", 2147483647 },
        ParseCase { "full_width_with_ideographic_blanks", ideographic_blank + "２００" + ideographic_blank, 200 },
        ParseCase { "ascii_and_full_width_mixed", "5０", 50 },
        ParseCase { "leading_zero", "050", 50 },
        ParseCase { "many_leading_zeros", std::string(1000, '0') + "25", 25 }),
    testing_support::row_name);

// Many rows lie one step from an accepted text. 2147483648 is one past the range, and a hundred
// thousand sevens must be refused, not wrapped into it. The full-width slash and colon are the
// neighbours of the digits U+FF10 to U+FF19, which a range check off by one would let in. The cut
// digit has two of its three bytes. The NUL row passes its length of 3, since the string would
// otherwise end before the NUL.
INSTANTIATE_TEST_SUITE_P(
    Refused, ParseAmplificationValue,
    ::testing::Values(
        ParseCase { "empty", "", std::nullopt },
        ParseCase { "ascii_blanks_only", "   ", std::nullopt },
        ParseCase { "ideographic_blank_only", ideographic_blank, std::nullopt },
        ParseCase { "zero", "0", std::nullopt },
        ParseCase { "zeros", "000", std::nullopt },
        ParseCase { "full_width_zero", "０", std::nullopt },
        ParseCase { "negative", "-5", std::nullopt },
        ParseCase { "full_width_minus", "－５", std::nullopt },
        ParseCase { "plus_sign", "+5", std::nullopt },
        ParseCase { "fraction", "1.5", std::nullopt },
        ParseCase { "trailing_point", "50.", std::nullopt },
        ParseCase { "full_width_fraction", "１．５", std::nullopt },
        ParseCase { "letters", "abc", std::nullopt },
        ParseCase { "digits_then_letters", "50abc", std::nullopt },
        ParseCase { "exponent", "1e3", std::nullopt },
        ParseCase { "hexadecimal", "0x10", std::nullopt },
        ParseCase { "one_past_largest", "2147483648", std::nullopt },
        ParseCase { "full_width_one_past_largest", "２１４７４８３６４８", std::nullopt },
        ParseCase { "far_too_large", "99999999999999999999", std::nullopt },
        ParseCase { "very_long_digit_string", std::string(100000, '7'), std::nullopt },
        ParseCase { "blank_inside", "5 0", std::nullopt },
        ParseCase { "ideographic_blank_inside", "５" + ideographic_blank + "０", std::nullopt },
        ParseCase { "tab_after", "50\t", std::nullopt },
        ParseCase { "newline_before", "\n50", std::nullopt },
        ParseCase { "carriage_return_inside", "5\r0", std::nullopt },
        ParseCase { "nul_after", std::string("50\0", 3), std::nullopt },
        ParseCase { "delete_character", "50\x7f", std::nullopt },
        ParseCase { "no_break_space_around", "\u00a050\u00a0", std::nullopt },
        ParseCase { "arabic_indic_digits", "\u0665\u0660", std::nullopt },
        ParseCase { "full_width_colon_after_nine", "\uff1a", std::nullopt },
        ParseCase { "full_width_slash_before_zero", "\uff0f", std::nullopt },
        ParseCase { "cut_full_width_digit", "5\xef\xbc", std::nullopt },
        ParseCase { "invalid_utf8", "\xff\xfe", std::nullopt }),
    testing_support::row_name);

} // namespace
} // namespace tappaloo::count_attack
