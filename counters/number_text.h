#pragma once

// Numbers as the labels show them and as the lists hold them.

#include <string>
#include <string_view>

namespace tappaloo::counters {

// The shortest decimal text that reads back as the same number: no sign for positives, no
// leading blanks or zeros, no decimal point for whole values (0 gives "0", 25 gives "25").
std::string number_text(double number);
std::string number_text(float number);

// A list entry read as a decimal number, such as "10000". Entries are fixed by the windows, so
// text that is not a plain decimal number is a programming mistake.
double read_decimal(std::string_view text);

} // namespace tappaloo::counters
