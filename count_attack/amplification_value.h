#pragma once

// The count attack's one setting: the text of the amplification field read as a number.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tappaloo::count_attack {

// A whole decimal number from 1 to 2147483647, written in ASCII or full-width digits (the two
// may mix), with ASCII and ideographic blanks around it ignored; nothing for any other text.
// The toggle refuses what this refuses, and the click and the tick read the value through it,
// so the timer's interval and the gauge's step are always the same valid number.
std::optional<std::int32_t> parse_amplification_value(std::string_view text);

// The most characters the amplification field holds: the ten digits of the largest value with
// three blanks either side. A full-width digit is one character, though three bytes in UTF-8.
// Leading zeros beyond that are refused by the field, not by the parser.
inline constexpr int amplification_text_capacity = 16;

} // namespace tappaloo::count_attack
