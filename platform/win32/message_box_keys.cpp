#include "platform/win32/message_box_keys.h"

#include "platform/message_box_keys.h"

#include <utility>

namespace tappaloo::platform::win32 {

namespace {

// The innermost box of ours (a timer's handler may open a box inside another's loop): when it
// opened, and the clock it is timed on.
struct OpenBox {
    TickSchedule::TimePoint opened;
    const std::function<TickSchedule::TimePoint()>* now = nullptr;
};
OpenBox g_box;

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
        if (closing_key(*message) && g_box.now && (*g_box.now)() - g_box.opened < message_box_key_delay)
            message->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, removing, data);
}

} // namespace

int message_box_holding_keys(HWND owner, const wchar_t* text, const wchar_t* title, UINT flags,
                             const std::function<TickSchedule::TimePoint()>& now)
{
    OpenBox outer = std::exchange(g_box, OpenBox { now(), &now });
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, hold_back, nullptr, GetCurrentThreadId());
    int answer = MessageBoxW(owner, text, title, flags);
    if (hook)
        UnhookWindowsHookEx(hook);
    g_box = outer;
    return answer;
}

} // namespace tappaloo::platform::win32
