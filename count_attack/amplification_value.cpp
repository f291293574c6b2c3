#include "count_attack/amplification_value.h"

#include <limits>

namespace tappaloo::count_attack {

namespace {

constexpr std::string_view ideographic_blank = "\u3000";
constexpr std::string_view full_width_zero = "\uFF10"; // U+FF10 to U+FF19 are ０ to ９

// Takes one blank off the front of text, if there is one there.
bool drop_leading_blank(std::string_view& text)
{
    if (text.starts_with(' ')) {
        text.remove_prefix(1);
        return true;
    }
    if (text.starts_with(ideographic_blank)) {
        text.remove_prefix(ideographic_blank.size());
        return true;
    }
    return false;
}

bool drop_trailing_blank(std::string_view& text)
{
    if (text.ends_with(' ')) {
        text.remove_suffix(1);
        return true;
    }
    if (text.ends_with(ideographic_blank)) {
        text.remove_suffix(ideographic_blank.size());
        return true;
    }
    return false;
}

// Takes one digit off the front of text and gives its value, or nothing if none is there.
std::optional<int> take_digit(std::string_view& text)
{
    if (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        int digit = text.front() - '0';
        text.remove_prefix(1);
        return digit;
    }
    // The full-width digits share their first two bytes in UTF-8 and differ in the third.
    if (text.size() >= 3 && text.substr(0, 2) == full_width_zero.substr(0, 2)) {
        int offset = static_cast<unsigned char>(text[2]) - static_cast<unsigned char>(full_width_zero[2]);
        if (offset >= 0 && offset <= 9) {
            text.remove_prefix(3);
            return offset;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int32_t> parse_amplification_value(std::string_view text)
{
    while (drop_leading_blank(text)) {}
    while (drop_trailing_blank(text)) {}
    if (text.empty())
        return std::nullopt;

    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    while (!text.empty()) {
        auto digit = take_digit(text);
        if (!digit)
            return std::nullopt;
        value = value * 10 + *digit;
        // Stopping here keeps the sum in range however many digits follow.
        if (value > largest)
            return std::nullopt;
    }
    if (value < 1)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace tappaloo::count_attack
