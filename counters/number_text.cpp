#include "counters/number_text.h"

#include "platform/assert.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <system_error>

namespace tappaloo::counters {

namespace {

// Room for the longest fixed-point text of a double: a sign, then 309 digits before the point,
// or "0." and at most 324 digits after it (the smallest subnormal, 5e-324, ends there).
constexpr std::size_t longest_text = 1 + 2 + 324;

// Plain fixed-point notation, never an exponent: the default form of to_chars switches to
// "1e+05" wherever that is shorter. A whole number is written with every digit of its exact
// value ("1677721728", not "1677721700"), which is what the float holds.
template<class T>
std::string shortest_text(T number)
{
    // A negative zero reads as zero.
    if (number == 0)
        return "0";
    std::array<char, longest_text> buffer {};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                      std::chars_format::fixed);
    TAPPALOO_ASSERT(error == std::errc(), "a number always fits its text buffer");
    return std::string(buffer.data(), end);
}

} // namespace

std::string number_text(double number)
{
    return shortest_text(number);
}

std::string number_text(float number)
{
    return shortest_text(number);
}

double read_decimal(std::string_view text)
{
    double number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number,
                                        std::chars_format::fixed);
    TAPPALOO_ASSERT(error == std::errc() && end == text.data() + text.size(),
                    "a list entry is a decimal number");
    return number;
}

} // namespace tappaloo::counters
