// A window of known controls for the test driver's own test: what ui_driver reads of it must be
// what this program made, and a real click on its button must bring up its message box.
//
//   sample_window
//
// Client area 300 x 200. Controls, in creation order: button "Press" at 10,10 (80 x 24), a
// label "ラベル" at 10,40 (120 x 16), disabled; a progress bar at 10,60 (200 x 12) at 3 of 0..7;
// a drop-down list at 10,80 (100 x 200) with "a", "b", "c" and "b" chosen; a tab control at
// 150,10 (140 x 40) with tabs "one", "two" and "two" in front. The button opens a message box
// "Sample" with the text "pressed"; closing the window ends the program with status 0.

#include <windows.h>

#include <commctrl.h>

#include <initializer_list>

namespace {

constexpr int button_id = 1;

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wparam) == button_id && HIWORD(wparam) == BN_CLICKED)
            MessageBoxW(window, L"pressed", L"Sample", MB_OK);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

HWND child(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y, int w, int h, int id = 0)
{
    return CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    INITCOMMONCONTROLSEX controls { sizeof controls, ICC_PROGRESS_CLASS | ICC_TAB_CLASSES };
    InitCommonControlsEx(&controls);
    WNDCLASSW window_class {};
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = L"SampleWindow";
    RegisterClassW(&window_class);

    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT outer { 0, 0, 300, 200 };
    AdjustWindowRect(&outer, style, FALSE);
    HWND window = CreateWindowExW(0, L"SampleWindow", L"Sample window", style, 50, 50, outer.right - outer.left,
                                  outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);

    child(window, L"BUTTON", L"Press", BS_PUSHBUTTON, 10, 10, 80, 24, button_id);
    HWND label = child(window, L"STATIC", L"ラベル", SS_LEFT, 10, 40, 120, 16);
    EnableWindow(label, FALSE);
    HWND bar = child(window, PROGRESS_CLASSW, L"", 0, 10, 60, 200, 12);
    SendMessageW(bar, PBM_SETRANGE32, 0, 7);
    SendMessageW(bar, PBM_SETPOS, 3, 0);
    HWND list = child(window, WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 80, 100, 200);
    for (const wchar_t* entry : { L"a", L"b", L"c" })
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    SendMessageW(list, CB_SETCURSEL, 1, 0);
    HWND tabs = child(window, WC_TABCONTROLW, L"", 0, 150, 10, 140, 40);
    for (const wchar_t* caption : { L"one", L"two" }) {
        TCITEMW item {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(caption);
        SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)),
                     reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(tabs, TCM_SETCURSEL, 1, 0);

    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
