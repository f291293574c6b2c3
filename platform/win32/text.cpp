/*
 * Converts text between UTF-8 and UTF-16, calling Windows once to measure the result and again to
 * fill it.
 */
#include "platform/win32/text.h"

#include <windows.h>

namespace tappaloo::platform::win32 {

std::wstring widen(std::string_view text)
{
    // Windows fails a conversion of length 0, so empty text returns early.
    if (text.empty())
        return {};
    // With an explicit length no terminator is counted: the two bytes of "é" give size 1.
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

std::string narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    // A surrogate pair, two units of input, measures four bytes.
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

} // namespace tappaloo::platform::win32
