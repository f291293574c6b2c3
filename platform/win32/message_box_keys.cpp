#include "platform/win32/message_box_keys.h"

#include "platform/message_box_keys.h"

#include <utility>

namespace tappaloo::platform::win32 {

namespace {

// When the innermost box of ours opened (a timer's handler may open a box inside another's
// loop), on the system's monotonic tick count.
ULONGLONG g_opened = 0;

bool closing_key(const MSG& message)
{
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        return message.wParam == VK_SPACE || message.wParam == VK_RETURN;
    case WM_CHAR:
        return message.wParam == L' ' || message.wParam == L'\r';
    default:
        return false;
    }
}

// Sees every message the box's loop takes from the queue, before the dialog's keyboard handling
// does: a closing key too early becomes WM_NULL, which nothing answers.
LRESULT CALLBACK hold_back(int code, WPARAM removing, LPARAM data)
{
    if (code == HC_ACTION && removing == PM_REMOVE) {
        auto* message = reinterpret_cast<MSG*>(data);
        auto delay = static_cast<ULONGLONG>(message_box_key_delay.count());
        if (closing_key(*message) && GetTickCount64() - g_opened < delay)
            message->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, removing, data);
}

} // namespace

int message_box_holding_keys(HWND owner, const wchar_t* text, const wchar_t* title, UINT flags)
{
    ULONGLONG outer = std::exchange(g_opened, GetTickCount64());
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, hold_back, nullptr, GetCurrentThreadId());
    int answer = MessageBoxW(owner, text, title, flags);
    if (hook)
        UnhookWindowsHookEx(hook);
    g_opened = outer;
    return answer;
}

} // namespace tappaloo::platform::win32
