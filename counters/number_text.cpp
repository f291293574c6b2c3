#include "counters/number_text.h"

#include "platform/assert.h"

#include <array>
#include <charconv>
#include <system_error>

namespace tappaloo::counters {

namespace {

template<class T>
std::string shortest_text(T number)
{
    // A negative zero reads as zero.
    if (number == 0)
        return "0";
    std::array<char, 64> buffer {};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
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
