/*
 * Converts text between UTF-8 and the UTF-16 that Windows calls take, and builds window captions
 * and resource names on that conversion.
 */
#include "platform/win32/text.h"

#include <cwctype>

namespace tappaloo::platform::win32 {

std::wstring widen(std::string_view text)
{
    // The conversion call fails on a length of zero, so empty text returns before it.
    if (text.empty())
        return {};
    // Without a buffer the call only measures; the explicit length keeps a terminator out of the
    // count.
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

std::string narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

std::wstring caption_text(const std::string& caption)
{
    std::wstring text = widen(caption);
    std::wstring result;
    result.reserve(text.size());
    for (wchar_t c : text) {
        // Looking at the last character written keeps an existing pair whole: "a\nb" becomes
        // "a\r\nb", and "a\r\nb" stays.
        if (c == L'\n' && (result.empty() || result.back() != L'\r'))
            result += L'\r';
        result += c;
    }
    return result;
}
std::wstring window_text(HWND hwnd)
{
    // The extra place holds the terminator GetWindowTextW writes; the resize cuts it off again.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}
std::wstring resource_name(const std::string& picture)
{
    std::wstring name = widen(picture);
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(std::towupper(c));
    return name;
}

} // namespace tappaloo::platform::win32
