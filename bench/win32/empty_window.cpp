// The start-up benchmark's references under Wine, built with the same compiler, flags and
// static link as tappaloo.exe, shown and drawn once, then idle until closed:
//
// - empty_win32_window: an empty Win32 window of the main window's size;
// - label_win32_window (TAPPALOO_BENCH_LABEL): the same with one line of Japanese text in the
//   9 pt window font the game asks for, which is what it takes to load a font at all;
// - controls_win32_window (TAPPALOO_BENCH_CONTROLS): the same with as many child windows of the
//   game's classes as its main window has (a tab control with two pages, the second hidden; 20
//   labels, 18 buttons, 12 progress bars, 2 combo boxes, 5 plain windows), each made with its
//   text and place in one call and given the font: the least a window with this much in it
//   pays, without anything the game's runtime does beyond that.

#include <windows.h>

#ifdef TAPPALOO_BENCH_CONTROLS
#include <commctrl.h>

#include <initializer_list>
#endif

namespace {

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

#if defined(TAPPALOO_BENCH_LABEL) || defined(TAPPALOO_BENCH_CONTROLS)
HFONT window_font()
{
    return CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"ＭＳ Ｐゴシック");
}

HWND child(HWND parent, const wchar_t* window_class, const wchar_t* text, DWORD style, int x, int y, int width,
           int height, HFONT font)
{
    HWND made = CreateWindowExW(0, window_class, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return made;
}
#endif

#ifdef TAPPALOO_BENCH_CONTROLS
// One page of the game's main window in child windows: half its controls, in rows.
void fill_page(HWND page, HFONT font, bool editable_combo, int plain_windows)
{
    for (int i = 0; i < 10; ++i)
        child(page, WC_STATICW, L"タイムアタック", SS_LEFT, 10 + (i % 2) * 200, 10 + (i / 2) * 20, 120, 16, font);
    for (int i = 0; i < 8; ++i)
        child(page, WC_BUTTONW, L"スタート", BS_PUSHBUTTON | WS_TABSTOP, 10 + (i % 4) * 100, 120 + (i / 4) * 28, 90, 25,
              font);
    for (int i = 0; i < 6; ++i)
        child(page, PROGRESS_CLASSW, L"", 0, 10, 180 + i * 12, 300, 10, font);
    child(page, WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | (editable_combo ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST),
          320, 180, 90, 150, font);
    for (int i = 0; i < plain_windows; ++i)
        child(page, L"BenchGraphic", L"", 0, 320 + i * 20, 220, 10, 10, font);
}
#endif

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    WNDCLASSW window_class {};
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = L"EmptyWindow";
    RegisterClassW(&window_class);
    HWND window = CreateWindowExW(0, L"EmptyWindow", L"Empty window", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 550, 340, nullptr, nullptr, instance, nullptr);
#ifdef TAPPALOO_BENCH_LABEL
    child(window, L"STATIC", L"タイムアタック", SS_LEFT, 10, 10, 120, 16, window_font());
#endif
#ifdef TAPPALOO_BENCH_CONTROLS
    INITCOMMONCONTROLSEX controls { sizeof controls, ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES };
    InitCommonControlsEx(&controls);
    window_class.lpszClassName = L"BenchPage";
    RegisterClassW(&window_class);
    window_class.lpszClassName = L"BenchGraphic";
    RegisterClassW(&window_class);
    HFONT font = window_font();
    HWND tabs = child(window, WC_TABCONTROLW, L"", WS_TABSTOP, 0, 0, 433, 305, font);
    for (const wchar_t* caption : { L"タイムアタック", L"カウントアタック" }) {
        TCITEMW tab {};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<wchar_t*>(caption);
        SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)),
                     reinterpret_cast<LPARAM>(&tab));
    }
    HWND shown_page = child(window, L"BenchPage", L"", 0, 4, 24, 425, 277, font);
    HWND hidden_page = child(window, L"BenchPage", L"", 0, 4, 24, 425, 277, font);
    ShowWindow(hidden_page, SW_HIDE);
    fill_page(shown_page, font, false, 3);
    fill_page(hidden_page, font, true, 2);
    child(window, WC_BUTTONW, L"バージョン情報", BS_PUSHBUTTON | WS_TABSTOP, 440, 240, 97, 25, font);
    child(window, WC_BUTTONW, L"終 了", BS_PUSHBUTTON | WS_TABSTOP, 440, 272, 97, 25, font);
#endif
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
