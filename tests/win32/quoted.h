#pragma once

// A window's text as the driver and the definitions' player both print it, so that their lines
// compare: in double quotes, with \n, \r, \t, \" and \\ escaped, UTF-8 otherwise.

#include <string>
#include <string_view>

namespace tappaloo::win32_testing {

inline std::string quoted(std::string_view text)
{
    std::string result = "\"";
    for (char c : text) {
        switch (c) {
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        case '"': result += "\\\""; break;
        case '\\': result += "\\\\"; break;
        default: result += c;
        }
    }
    return result + "\"";
}

} // namespace tappaloo::win32_testing
