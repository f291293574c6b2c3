#pragma once

// The controls' texts are UTF-8; Windows takes UTF-16.

#include <windows.h>

#include <string>
#include <string_view>

namespace tappaloo::platform::win32 {

std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

// A caption for a window: a line break starts a new line, as in the old labels.
std::wstring caption_text(const std::string& caption);
// The text a window holds now.
std::wstring window_text(HWND hwnd);
// The name of a picture among the program's resources.
std::wstring resource_name(const std::string& picture);

} // namespace tappaloo::platform::win32
