#include "counters/number_text.h"

#include "platform/assert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tappaloo::counters {

namespace {

// The shortest decimal text that reads back as the same number, as std::to_chars writes it
// without a format: the fewer significant digits that round-trip, written plain or with an
// exponent, whichever is shorter (plain on a tie). Built on the C library's correctly rounded
// printf and strtod, since the charconv tables would be most of the Windows program's size.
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

    std::string scientific = significant.substr(0, 1);
    if (count > 1)
        scientific += "." + significant.substr(1);
    char exponent_text[16];
    std::snprintf(exponent_text, sizeof exponent_text, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    scientific += exponent_text;

    return sign + (scientific.size() < plain.size() ? scientific : plain);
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
