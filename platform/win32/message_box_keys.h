#pragma once

// The message box's keys on Win32: Space and Enter held back for a while after the box opens.

#include "platform/tick_schedule.h"

#include <windows.h>

#include <functional>

namespace tappaloo::platform::win32 {

// MessageBoxW, with a press or release of Space or Enter on this thread (the box's own modal
// loop) dropped until the box has been open for message_box_key_delay on the runtime's clock;
// Esc, the mouse and every later key do as usual.
int message_box_holding_keys(HWND owner, const wchar_t* text, const wchar_t* title, UINT flags,
                             const std::function<TickSchedule::TimePoint()>& now);

} // namespace tappaloo::platform::win32
