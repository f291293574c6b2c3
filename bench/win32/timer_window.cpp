// The tick and click benchmarks' reference under Wine: a plain window with one push button and
// a plain SetTimer, measured from outside exactly as the game is.
//
//   timer_window INTERVAL [TICKS]
//
// Every click on the button is counted. The first click starts SetTimer(INTERVAL) (0: no
// timer), which counts its WM_TIMER messages; with TICKS, the timer stops at that count and a
// message box "done" comes up, as the game's gauge ends with its record; without, a click on
// the label beside the button stops it. The label reads "ticks=N clicks=M" (ui_driver reads it).
// Window title "Timer window", client area 400 x 300: button at 10,10 (180 x 180), label at
// 200,10 (190 x 20).

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {

constexpr int button_id = 1;
constexpr int label_id = 2;
constexpr UINT_PTR timer_id = 1;

UINT g_interval = 0;
long g_limit = 0;
long g_ticks = 0;
long g_clicks = 0;
bool g_running = false;
HWND g_label = nullptr;

void show_counts()
{
    wchar_t text[64];
    std::swprintf(text, 64, L"ticks=%ld clicks=%ld", g_ticks, g_clicks);
    SetWindowTextW(g_label, text);
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wparam) == button_id && HIWORD(wparam) == BN_CLICKED) {
            ++g_clicks;
            if (!g_running && g_ticks == 0 && g_interval > 0) {
                g_running = true;
                SetTimer(window, timer_id, g_interval, nullptr);
            }
            show_counts();
        } else if (LOWORD(wparam) == label_id && HIWORD(wparam) == STN_CLICKED && g_running) {
            KillTimer(window, timer_id);
            g_running = false;
            show_counts();
        }
        return 0;
    case WM_TIMER:
        if (!g_running)
            return 0;
        ++g_ticks;
        if (g_limit > 0 && g_ticks >= g_limit) {
            KillTimer(window, timer_id);
            g_running = false;
            show_counts();
            MessageBoxW(window, L"done", L"Timer window done", MB_OK);
            return 0;
        }
        show_counts();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    if (__argc >= 2)
        g_interval = static_cast<UINT>(std::wcstoul(__wargv[1], nullptr, 10));
    if (__argc >= 3)
        g_limit = std::wcstol(__wargv[2], nullptr, 10);
    WNDCLASSW window_class {};
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = L"TimerWindow";
    RegisterClassW(&window_class);
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT outer { 0, 0, 400, 300 };
    AdjustWindowRect(&outer, style, FALSE);
    HWND window = CreateWindowExW(0, L"TimerWindow", L"Timer window", style, 40, 40, outer.right - outer.left,
                                  outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    CreateWindowExW(0, L"BUTTON", L"Click", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 180, 180, window,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(button_id)), instance, nullptr);
    g_label = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 200, 10, 190, 20, window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(label_id)), instance, nullptr);
    show_counts();
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
