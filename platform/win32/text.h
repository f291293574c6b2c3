#pragma once

// The controls' texts are UTF-8; Windows takes UTF-16.

#include <string>
#include <string_view>

namespace tappaloo::platform::win32 {

std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

} // namespace tappaloo::platform::win32
