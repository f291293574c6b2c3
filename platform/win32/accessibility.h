#pragma once

// What a screen reader reads of our windows. A painted shape (the count attack's time gauge)
// answers WM_GETOBJECT with an accessible object of its own: a progress bar named by its window
// text, whose value is the shape's width in twips, the unit its game grows it in. The common
// controls answer with the system's own object for their class, in our words where the system's
// would say something else: a button's caption spaced out letter by letter named as the word it
// spells, a bar named after its place and read as its digit, not a percentage, a list named by
// its label with its chosen entry as its value, the tab row and the icon by their spoken names.

#include <windows.h>

#include <optional>
#include <string>

namespace tappaloo::platform::win32 {

// Sent to a shape's window: answers the shape's width in twips.
inline constexpr UINT shape_width_message = WM_APP + 1;

// The answer to WM_GETOBJECT for a shape's window.
LRESULT shape_accessible_object(HWND hwnd, WPARAM wparam, LPARAM lparam);

// What a control's window says of itself in our words; asked anew every time a reader asks.
struct OwnReading {
    std::wstring name;
    std::optional<std::wstring> value; // none: the system's object's
    std::wstring description;
    bool progress_bar = false; // read as one (Wine's objects know no progress bar class)
};

// Sent to a control's window: fills the OwnReading at lparam and answers TRUE.
inline constexpr UINT own_reading_message = WM_APP + 2;

// The answer to WM_GETOBJECT for OBJID_CLIENT of a control's window: the system's object for
// its class, with the name, value, description and role that own_reading_message gives; 0 when
// the system made none.
LRESULT own_accessible_object(HWND hwnd, WPARAM wparam);

} // namespace tappaloo::platform::win32
