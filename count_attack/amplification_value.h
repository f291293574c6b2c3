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

} // namespace tappaloo::count_attack
