#pragma once

// What a screen reader reads of the windows we paint ourselves. The common controls are read
// as they are; a painted shape (the count attack's time gauge) answers WM_GETOBJECT with an
// accessible object of its own: a progress bar named by its window text, whose value is the
// shape's width in twips, the unit its game grows it in.

#include <windows.h>

namespace tappaloo::platform::win32 {

// Sent to a shape's window: answers the shape's width in twips.
inline constexpr UINT shape_width_message = WM_APP + 1;

// The answer to WM_GETOBJECT for a shape's window.
LRESULT shape_accessible_object(HWND hwnd, WPARAM wparam, LPARAM lparam);

} // namespace tappaloo::platform::win32
