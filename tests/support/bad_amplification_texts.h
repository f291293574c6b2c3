#pragma once

// Texts in the amplification field that the count attack's settings toggle refuses with the
// empty field's message, changing nothing. The headless page test types each of them; the
// real-window test types the ones that a keyboard can give with real key events.

#include "tests/support/named_rows.h"

#include <string>
#include <vector>

namespace tappaloo::testing_support {

struct BadAmplificationText : testing_support::NamedRow {
    std::string text;
    // Whether key presses (with the input method for full-width characters) can put exactly
    // this text into the field. Tab moves the focus and Enter inserts nothing; no key gives a
    // NUL, an escape character or bytes that are not UTF-8.
    bool by_keys = true;
};

inline const std::vector<BadAmplificationText>& bad_amplification_texts()
{
    static const std::vector<BadAmplificationText> rows {
        { "empty", "" },
        { "ascii_blanks_only", "   " },
        { "ideographic_blanks_only", "\u3000\u3000" },
        { "zero", "0" },
        { "full_width_zero", "０" },
        { "negative", "-5" },
        { "plus_sign", "+5" },
        { "fraction", "1.5" },
        { "letters", "abc" },
        { "exponent", "1e3" },
        { "too_large_for_the_interval", "2147483648" },
        { "very_long_digit_string", std::string(5000, '9') },
        { "very_long_text", std::string(100000, 'x') },
        { "tab_before", "\t50", false },
        { "newline_after", "50\n", false },
        { "nul_inside", std::string("5\0"
                                    "0",
                                    3),
          false },
        { "escape_character", "\x1b"
                              "50",
          false },
        { "blank_inside", "5 0" },
        { "invalid_utf8", "\xc3\x28", false },
    };
    return rows;
}

} // namespace tappaloo::testing_support
