#include "counters/number_text.h"

#include "platform/assert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tappaloo::counters {

namespace {

// The shortest decimal text that reads back as the same number, in plain fixed-point notation,
// never an exponent ("100000", not "1e+05"): the fewest significant digits that round-trip,
// placed around the point. A whole number is written with every digit of its exact value
// ("1677721728", not "1677721700"), which is what the float holds. Built on the C library's
// correctly rounded printf and strtod, since the charconv tables would be most of the Windows
// program's size.
template<class T>
std::string shortest_text(T number)
{
    // A negative zero reads as zero.
    if (number == 0)
        return "0";
    char buffer[64];
    int length = 0;
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        length = std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(number));
        TAPPALOO_ASSERT(length > 0 && length < static_cast<int>(sizeof buffer), "a number always fits its text buffer");
        if (static_cast<T>(std::strtod(buffer, nullptr)) == number)
            break;
    }
    // buffer holds [-]d[.ddd]e±xx: the sign, the significant digits and the exponent.
    std::string text(buffer, static_cast<std::size_t>(length));
    std::string sign = text[0] == '-' ? "-" : "";
    auto e = text.find('e');
    std::string mantissa = text.substr(sign.size(), e - sign.size());
    std::string significant;
    for (char c : mantissa) {
        if (c != '.')
            significant += c;
    }
    int exponent = std::atoi(text.c_str() + e + 1);
    auto count = static_cast<int>(significant.size());

    std::string plain;
    if (exponent >= count - 1) {
        // A whole number is written plain with its exact digits, as to_chars does.
        char whole[400];
        int written = std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(number)));
        TAPPALOO_ASSERT(written > 0 && written < static_cast<int>(sizeof whole), "a number always fits its text buffer");
        plain.assign(whole, static_cast<std::size_t>(written));
    } else if (exponent >= 0)
        plain = significant.substr(0, static_cast<std::size_t>(exponent) + 1) + "."
            + significant.substr(static_cast<std::size_t>(exponent) + 1);
    else
        plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant;

    return sign + plain;
}

bool is_plain_decimal(std::string_view text)
{
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-')
        ++at;
    bool digit = false;
    bool point = false;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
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
    TAPPALOO_ASSERT(is_plain_decimal(text), "a list entry is a decimal number");
    return std::strtod(std::string(text).c_str(), nullptr);
}

} // namespace tappaloo::counters
