// A test driver for the Windows program: finds a window by its caption and reads it the way
// Windows UI automation reads standard controls, from another process, through the window
// manager's own messages. Shell tests run it under Wine beside the game and compare what it
// prints; the only changes it makes are the ones a hostile or careless program could make
// (WM_SETTEXT, CB_SETCURSEL), for the tests that check a locked control refuses them.
//
//   ui_driver wait CAPTION [SECONDS]        waits until a visible window has this caption
//   ui_driver gone CAPTION [SECONDS]        waits until no visible window has it
//   ui_driver read CAPTION                  prints the window, then each control, one a line
//   ui_driver watch CAPTION [SECONDS]       waits for the window, then prints its place each
//                                           time it changes, until it has kept it a second
//   ui_driver windows                       prints every visible top-level window
//   ui_driver settext CAPTION CLASS X Y TEXT    sends WM_SETTEXT to the control of that class
//                                               at client pixel X, Y (TEXT may be @FILE, UTF-8)
//   ui_driver setcursel CAPTION CLASS X Y INDEX sends CB_SETCURSEL the same way
//   ui_driver clip TEXT                     puts TEXT (or @FILE) on the clipboard, as another
//                                           program would before the player pastes it
//   ui_driver dpi CAPTION FROM TO           sends the window WM_DPICHANGED as Windows does when
//                                           it moves to a monitor of TO dpi from one of FROM:
//                                           the new dpi, and the window's rectangle scaled by
//                                           TO / FROM about its top-left corner as the one
//                                           suggested
//   ui_driver redraw CAPTION                has the whole window drawn afresh, frame and
//                                           children, as uncovering it would
//   ui_driver boxkeys CAPTION [SECONDS]     waits for the message box, presses Space on its OK
//                                           100 ms after it appeared and prints "kept" when the
//                                           box is still up 300 ms later; 700 ms after it
//                                           appeared presses Space again and prints "closed"
//                                           once the box is gone
//   ui_driver accessible CAPTION CLASS X Y  reads the accessible object of the control of that
//                                           class at client pixel X, Y, as a screen reader does
//                                           (AccessibleObjectFromWindow, OBJID_CLIENT)
//
// "read" prints lines of space-separated fields, the text last and quoted, with \n, \t, \" and
// \\ escaped:
//
//   window class=#32770 x=.. y=.. w=.. h=.. client_x=.. client_y=.. client_w=.. client_h=..
//          enabled=1 visible=1 text="..."
//   control depth=1 class=Button x=.. y=.. w=.. h=.. enabled=1 visible=1 [value=.. min=.. max=..]
//          [selected=.. entries=..] [tab=.. tabs=..] text="..."
//   tab index=0 x=.. y=.. w=.. h=.. text="..."     (after a tab control: each of its tabs)
//
// "accessible" prints one line: accessible role=.. state=.. name="..." value="..." (role and
// state as numbers, ROLE_SYSTEM_* and STATE_SYSTEM_*).
//
// A window's x, y, w, h are its outer rectangle on the screen, client_x, client_y where its
// client area starts on the screen; a control's are its outer
// rectangle from the top-left corner of the window's client area, in pixels. depth counts the
// parents between a control and the window (1: a direct child). Exit status: 0 done, 1 the
// window was not found (or a wait ran out, or the clipboard could not be had), 2 a usage error,
// 3 the window does not answer its messages. A window is found by the caption the system keeps
// for it, without a message to it.

#include "tests/win32/quoted.h"

#include <windows.h>

#include <commctrl.h>
#include <fcntl.h>
#include <io.h>
#include <oleacc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string to_utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

std::wstring from_utf8(const std::string& text)
{
    if (text.empty())
        return {};
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

// Writes UTF-8 bytes to standard output whatever the console's code page is.
void out(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

std::string quoted(const std::wstring& text)
{
    return tappaloo::win32_testing::quoted(to_utf8(text));
}

// How long a message to the game's windows is waited for. A thread that has stopped taking its
// messages is not waited for at all (SMTO_ABORTIFHUNG: the system sees it as hung); one that
// takes them, however slowly a loaded machine lets it, is: what the tests hold is what the game
// shows, not how fast it answers.
constexpr UINT answer_ms = 30000;

// The text through WM_GETTEXT, as a screen reader asks for it: from another process the
// message is marshalled by the system, so this reads what the control holds, not a cache.
std::wstring window_text(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, answer_ms, &length))
        return L"<no answer>";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, answer_ms, &copied);
    text.resize(copied);
    return text;
}

std::wstring class_name(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

LRESULT send(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, answer_ms, &result);
    return static_cast<LRESULT>(result);
}

struct Found {
    const std::wstring* caption;
    std::vector<HWND> windows;
};

// A window is found by the caption the system keeps for it (InternalGetWindowText), which asks
// nothing of the window's thread. WM_GETTEXT is answered by that thread, in its turn after
// whatever it is doing, and not at all within SendMessageTimeoutW's limit when it is slow to
// get to it: a busy game would then look like no game at all. What "read" prints of the
// window is still its WM_GETTEXT answer.
BOOL CALLBACK collect_top_level(HWND window, LPARAM data)
{
    auto* found = reinterpret_cast<Found*>(data);
    if (!IsWindowVisible(window))
        return TRUE;
    if (found->caption) {
        std::wstring kept(found->caption->size() + 2, L'\0');
        kept.resize(static_cast<size_t>(InternalGetWindowText(window, kept.data(), static_cast<int>(kept.size()))));
        if (kept != *found->caption)
            return TRUE;
    }
    found->windows.push_back(window);
    return TRUE;
}

std::vector<HWND> top_level_windows(const std::wstring* caption)
{
    Found found { caption, {} };
    EnumWindows(collect_top_level, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

HWND find_window(const std::wstring& caption)
{
    auto windows = top_level_windows(&caption);
    return windows.empty() ? nullptr : windows.front();
}

BOOL CALLBACK collect_child(HWND window, LPARAM data)
{
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

// Every descendant, parents before their children, in the order the system keeps them.
std::vector<HWND> controls_of(HWND window)
{
    std::vector<HWND> controls;
    EnumChildWindows(window, collect_child, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

RECT rect_in_client(HWND control, HWND window)
{
    RECT rect {};
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int depth_of(HWND control, HWND window)
{
    int depth = 0;
    for (HWND parent = control; parent && parent != window; parent = GetParent(parent))
        ++depth;
    return depth;
}

std::string field(const char* name, long long value)
{
    return std::string(" ") + name + "=" + std::to_string(value);
}

std::string describe_window(HWND window)
{
    RECT outer {}, client {};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    POINT origin { 0, 0 };
    ClientToScreen(window, &origin);
    return "window class=" + to_utf8(class_name(window)) + field("x", outer.left) + field("y", outer.top)
        + field("w", outer.right - outer.left) + field("h", outer.bottom - outer.top)
        + field("client_x", origin.x) + field("client_y", origin.y)
        + field("client_w", client.right) + field("client_h", client.bottom)
        + field("enabled", IsWindowEnabled(window) ? 1 : 0) + field("visible", IsWindowVisible(window) ? 1 : 0)
        + " text=" + quoted(window_text(window)) + "\n";
}

std::string describe_control(HWND control, HWND window)
{
    std::wstring kind = class_name(control);
    RECT rect = rect_in_client(control, window);
    std::string line = "control" + field("depth", depth_of(control, window)) + " class=" + to_utf8(kind)
        + field("x", rect.left) + field("y", rect.top) + field("w", rect.right - rect.left)
        + field("h", rect.bottom - rect.top) + field("enabled", IsWindowEnabled(control) ? 1 : 0)
        + field("visible", IsWindowVisible(control) ? 1 : 0);
    if (_wcsicmp(kind.c_str(), PROGRESS_CLASSW) == 0) {
        line += field("value", send(control, PBM_GETPOS));
        line += field("min", send(control, PBM_GETRANGE, TRUE));
        line += field("max", send(control, PBM_GETRANGE, FALSE));
    } else if (_wcsicmp(kind.c_str(), WC_COMBOBOXW) == 0) {
        line += field("selected", send(control, CB_GETCURSEL));
        line += field("entries", send(control, CB_GETCOUNT));
    } else if (_wcsicmp(kind.c_str(), WC_TABCONTROLW) == 0) {
        line += field("tab", send(control, TCM_GETCURSEL));
        line += field("tabs", send(control, TCM_GETITEMCOUNT));
    }
    return line + " text=" + quoted(window_text(control)) + "\n";
}

// The tabs: their captions and places, which are items of the tab control and not windows of
// their own. The system marshals WM_GETTEXT between processes but not TCM_GETITEMW or
// TCM_GETITEMRECT: their buffers must live in the tab control's process, as automation tools
// do it.
std::string describe_tabs(HWND control, HWND window)
{
    struct Item {
        TCITEMW item;
        wchar_t text[256];
        RECT rect;
    };
    std::string lines;
    DWORD owner = 0;
    GetWindowThreadProcessId(control, &owner);
    bool remote = owner != GetCurrentProcessId();
    HANDLE process = remote ? OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, owner) : nullptr;
    if (remote && !process)
        return "tab error=\"cannot open the tab control's process\"\n";
    Item local_item {};
    auto* buffer = remote ? static_cast<Item*>(VirtualAllocEx(process, nullptr, sizeof(Item), MEM_COMMIT, PAGE_READWRITE)) : &local_item;
    auto count = send(control, TCM_GETITEMCOUNT);
    for (LRESULT i = 0; buffer && i < count; ++i) {
        Item item {};
        item.item.mask = TCIF_TEXT;
        item.item.pszText = buffer->text;
        item.item.cchTextMax = 256;
        if (remote)
            WriteProcessMemory(process, buffer, &item, sizeof item, nullptr);
        else
            local_item = item;
        send(control, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&buffer->item));
        send(control, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&buffer->rect));
        if (remote)
            ReadProcessMemory(process, buffer, &item, sizeof item, nullptr);
        else
            item = local_item;
        item.text[255] = L'\0';
        // The item's rectangle is in the tab control's client area.
        MapWindowPoints(control, window, reinterpret_cast<POINT*>(&item.rect), 2);
        lines += "tab" + field("index", i) + field("x", item.rect.left) + field("y", item.rect.top)
            + field("w", item.rect.right - item.rect.left) + field("h", item.rect.bottom - item.rect.top)
            + " text=" + quoted(item.text) + "\n";
    }
    if (remote) {
        if (buffer)
            VirtualFreeEx(process, buffer, 0, MEM_RELEASE);
        CloseHandle(process);
    }
    return lines;
}

int read_window(const std::wstring& caption)
{
    HWND window = find_window(caption);
    if (!window) {
        std::fprintf(stderr, "ui_driver: no window \"%s\"\n", to_utf8(caption).c_str());
        return 1;
    }
    // A window that does not answer at all is said to be so once, not at each of its controls.
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, answer_ms, &ignored)) {
        std::fprintf(stderr, "ui_driver: the window \"%s\" does not answer (error %lu)\n", to_utf8(caption).c_str(),
                     GetLastError());
        return 3;
    }
    std::string text = describe_window(window);
    for (HWND control : controls_of(window)) {
        text += describe_control(control, window);
        if (_wcsicmp(class_name(control).c_str(), WC_TABCONTROLW) == 0)
            text += describe_tabs(control, window);
    }
    out(text);
    return 0;
}

int list_windows()
{
    std::string text;
    for (HWND window : top_level_windows(nullptr))
        text += describe_window(window);
    out(text);
    return 0;
}

int wait_for(const std::wstring& caption, double seconds, bool present)
{
    DWORD deadline = GetTickCount() + static_cast<DWORD>(seconds * 1000);
    for (;;) {
        if ((find_window(caption) != nullptr) == present)
            return 0;
        if (static_cast<LONG>(GetTickCount() - deadline) > 0)
            break;
        Sleep(5);
    }
    std::fprintf(stderr, "ui_driver: window \"%s\" still %s after %.1f s\n", to_utf8(caption).c_str(),
                 present ? "missing" : "there", seconds);
    return 1;
}

// Reads the window's rectangles every millisecond: a window that grows on a timer is seen at
// each step. Prints "place ms=.. x=.. y=.. w=.. h=.. client_x=.. client_y=.." per change, ms
// counted from when the window was first seen.
int watch_window(const std::wstring& caption, double seconds)
{
    DWORD deadline = GetTickCount() + static_cast<DWORD>(seconds * 1000);
    HWND window = nullptr;
    while (!(window = find_window(caption))) {
        if (static_cast<LONG>(GetTickCount() - deadline) > 0) {
            std::fprintf(stderr, "ui_driver: no window \"%s\"\n", to_utf8(caption).c_str());
            return 1;
        }
        Sleep(1);
    }
    LARGE_INTEGER frequency, seen, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&seen);
    RECT last {};
    POINT last_origin {};
    double last_change = -1;
    std::string text;
    for (;;) {
        RECT outer {};
        POINT origin { 0, 0 };
        if (!IsWindow(window) || !GetWindowRect(window, &outer))
            break;
        ClientToScreen(window, &origin);
        QueryPerformanceCounter(&now);
        double ms = static_cast<double>(now.QuadPart - seen.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
        if (last_change < 0 || !EqualRect(&outer, &last) || origin.x != last_origin.x || origin.y != last_origin.y) {
            char line[200];
            std::snprintf(line, sizeof line, "place ms=%.1f x=%ld y=%ld w=%ld h=%ld client_x=%ld client_y=%ld\n", ms,
                          outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top, origin.x, origin.y);
            text += line;
            last = outer;
            last_origin = origin;
            last_change = ms;
        }
        if (ms - last_change > 1000 || ms > seconds * 1000)
            break;
        Sleep(1);
    }
    out(text);
    return 0;
}

// The control of that class whose outer rectangle holds the client point; the innermost one
// where several do (a combo box's edit field is inside the combo box).
HWND control_at(HWND window, const std::wstring& kind, int x, int y)
{
    HWND found = nullptr;
    for (HWND control : controls_of(window)) {
        if (_wcsicmp(class_name(control).c_str(), kind.c_str()) != 0)
            continue;
        RECT rect = rect_in_client(control, window);
        // A window of no width (an empty gauge) is found at its left edge.
        if (x >= rect.left && x < std::max(rect.right, rect.left + 1) && y >= rect.top && y < rect.bottom)
            found = control;
    }
    return found;
}

// The control a command names by its window's caption, class and client point
// (COMMAND CAPTION CLASS X Y ...), or nullptr after saying what is missing.
HWND named_control(wchar_t** argv)
{
    HWND window = find_window(argv[2]);
    if (!window) {
        std::fprintf(stderr, "ui_driver: no window \"%s\"\n", to_utf8(argv[2]).c_str());
        return nullptr;
    }
    HWND control = control_at(window, argv[3], _wtoi(argv[4]), _wtoi(argv[5]));
    if (!control)
        std::fprintf(stderr, "ui_driver: no %s at %ls,%ls\n", to_utf8(argv[3]).c_str(), argv[4], argv[5]);
    return control;
}

std::wstring text_argument(const wchar_t* argument)
{
    if (argument[0] != L'@')
        return argument;
    FILE* file = _wfopen(argument + 1, L"rb");
    if (!file) {
        std::fprintf(stderr, "ui_driver: cannot read %s\n", to_utf8(argument + 1).c_str());
        std::exit(2);
    }
    std::string bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, n);
    std::fclose(file);
    return from_utf8(bytes);
}

int change_control(int argc, wchar_t** argv)
{
    std::wstring command = argv[1];
    HWND control = named_control(argv);
    if (!control)
        return 1;
    (void)argc;
    LRESULT result = 0;
    if (command == L"settext") {
        std::wstring text = text_argument(argv[6]);
        result = send(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    } else {
        result = send(control, CB_SETCURSEL, static_cast<WPARAM>(_wtoi(argv[6])));
    }
    std::printf("sent %s: result %lld\n", to_utf8(command).c_str(), static_cast<long long>(result));
    return 0;
}

// Who has the clipboard open: its window's class and process, for the log.
std::string clipboard_holder()
{
    HWND holder = GetOpenClipboardWindow();
    if (!holder)
        return "no window";
    DWORD process = 0;
    GetWindowThreadProcessId(holder, &process);
    return to_utf8(class_name(holder)) + " of process " + std::to_string(process);
}

int put_on_clipboard(const std::wstring& text)
{
    // Only one window has the clipboard open at a time, and Wine's own clipboard manager (a
    // window of its desktop process) opens it by itself to carry the clipboard to and from the
    // X selections. Opening it changes nothing, so a try that finds it open is made again for
    // a while, as Windows programs do; each such try is logged with who had it open.
    bool open = false;
    for (int tries = 0; tries < 200 && !(open = OpenClipboard(nullptr)); ++tries) {
        std::fprintf(stderr, "ui_driver: the clipboard is open in %s; trying again\n", clipboard_holder().c_str());
        Sleep(10);
    }
    if (!open) {
        std::fprintf(stderr, "ui_driver: the clipboard stayed open in %s\n", clipboard_holder().c_str());
        return 1;
    }
    bool put = false;
    if (EmptyClipboard()) {
        size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (memory) {
            std::memcpy(GlobalLock(memory), text.c_str(), bytes);
            GlobalUnlock(memory);
            put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
            if (!put)
                GlobalFree(memory);
        }
    }
    CloseClipboard();
    if (!put) {
        std::fprintf(stderr, "ui_driver: the clipboard did not take the text (error %lu)\n", GetLastError());
        return 1;
    }
    std::printf("clipboard: %zu characters\n", text.size());
    return 0;
}

// The suggested rectangle lives in the window's process: the system passes WM_DPICHANGED's
// pointer between processes as it is, as it does TCM_GETITEMRECT's.
int change_dpi(const std::wstring& caption, int from, int to)
{
    HWND window = find_window(caption);
    if (!window) {
        std::fprintf(stderr, "ui_driver: no window \"%s\"\n", to_utf8(caption).c_str());
        return 1;
    }
    RECT outer {};
    GetWindowRect(window, &outer);
    auto scale = [from, to](long pixels) { return static_cast<long>(std::lround(static_cast<double>(pixels) * to / from)); };
    RECT suggested { outer.left, outer.top, outer.left + scale(outer.right - outer.left),
                     outer.top + scale(outer.bottom - outer.top) };
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, owner);
    if (!process) {
        std::fprintf(stderr, "ui_driver: cannot open the window's process\n");
        return 1;
    }
    void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT, PAGE_READWRITE);
    bool sent = remote && WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr);
    DWORD_PTR result = 0;
    sent = sent
        && SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(remote),
                               SMTO_ABORTIFHUNG, answer_ms, &result);
    if (remote)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    if (!sent) {
        std::fprintf(stderr, "ui_driver: WM_DPICHANGED was not delivered\n");
        return 1;
    }
    std::printf("dpi %d: suggested x=%ld y=%ld w=%ld h=%ld\n", to, suggested.left, suggested.top,
                suggested.right - suggested.left, suggested.bottom - suggested.top);
    return 0;
}

// The object the control's window answers WM_GETOBJECT with, read through its IAccessible as a
// screen reader reads it from another process.
int read_accessible(int argc, wchar_t** argv)
{
    (void)argc;
    HWND control = named_control(argv);
    if (!control)
        return 1;
    CoInitialize(nullptr);
    IAccessible* object = nullptr;
    // Not IID_IAccessible: mingw-w64's import library gives that name to a thunk, not the id.
    HRESULT made = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&object));
    if (FAILED(made) || !object) {
        std::fprintf(stderr, "ui_driver: no accessible object (0x%08lx)\n", static_cast<unsigned long>(made));
        CoUninitialize();
        return 1;
    }
    VARIANT self {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role {}, state {};
    BSTR name = nullptr, value = nullptr;
    bool read = SUCCEEDED(object->get_accRole(self, &role)) && SUCCEEDED(object->get_accState(self, &state))
        && SUCCEEDED(object->get_accName(self, &name)) && SUCCEEDED(object->get_accValue(self, &value));
    auto text = [](BSTR bstr) { return quoted(bstr ? std::wstring(bstr, SysStringLen(bstr)) : std::wstring()); };
    if (read)
        out("accessible" + field("role", role.vt == VT_I4 ? role.lVal : -1)
            + field("state", state.vt == VT_I4 ? state.lVal : -1) + " name=" + text(name) + " value=" + text(value)
            + "\n");
    else
        std::fprintf(stderr, "ui_driver: the accessible object did not answer\n");
    SysFreeString(name);
    SysFreeString(value);
    object->Release();
    CoUninitialize();
    return read ? 0 : 1;
}

// A Space press and release on the box's OK button, posted as the keyboard would queue them.
void press_space(HWND box)
{
    HWND ok = GetDlgItem(box, IDOK);
    HWND target = ok ? ok : box;
    PostMessageW(target, WM_KEYDOWN, VK_SPACE, 0x00390001);
    PostMessageW(target, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001));
}

int box_keys(const std::wstring& caption, double seconds)
{
    HWND box = nullptr;
    ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    while (!(box = find_window(caption))) {
        if (GetTickCount64() > deadline)
            return 1;
        Sleep(1);
    }
    ULONGLONG appeared = GetTickCount64();
    Sleep(100);
    press_space(box);
    Sleep(300);
    if (!IsWindow(box) || !IsWindowVisible(box)) {
        out("closed too early\n");
        return 1;
    }
    out("kept\n");
    ULONGLONG later = appeared + 700;
    if (GetTickCount64() < later)
        Sleep(static_cast<DWORD>(later - GetTickCount64()));
    press_space(box);
    for (int i = 0; i < 200 && IsWindow(box) && IsWindowVisible(box); ++i)
        Sleep(10);
    if (IsWindow(box) && IsWindowVisible(box)) {
        out("not closed\n");
        return 1;
    }
    out("closed\n");
    return 0;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: ui_driver wait|gone|watch CAPTION [SECONDS] | read CAPTION | windows\n"
                 "       ui_driver settext CAPTION CLASS X Y TEXT|@FILE | setcursel CAPTION CLASS X Y INDEX\n"
                 "       ui_driver clip TEXT|@FILE | accessible CAPTION CLASS X Y | dpi CAPTION FROM TO | redraw CAPTION\n");
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // Lines end in \n alone, for the shell tests that read them.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2)
        return usage();
    std::wstring command = argv[1];
    if (command == L"windows" && argc == 2)
        return list_windows();
    if (command == L"read" && argc == 3)
        return read_window(argv[2]);
    if (command == L"watch" && (argc == 3 || argc == 4))
        return watch_window(argv[2], argc == 4 ? _wtof(argv[3]) : 20.0);
    if ((command == L"wait" || command == L"gone") && (argc == 3 || argc == 4))
        return wait_for(argv[2], argc == 4 ? _wtof(argv[3]) : 20.0, command == L"wait");
    if (command == L"clip" && argc == 3)
        return put_on_clipboard(text_argument(argv[2]));
    if ((command == L"settext" || command == L"setcursel") && argc == 7)
        return change_control(argc, argv);
    if (command == L"redraw" && argc == 3) {
        HWND window = find_window(argv[2]);
        return window && RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN) ? 0 : 1;
    }
    if (command == L"dpi" && argc == 5)
        return change_dpi(argv[2], _wtoi(argv[3]), _wtoi(argv[4]));
    if (command == L"accessible" && argc == 6)
        return read_accessible(argc, argv);
    if (command == L"boxkeys" && (argc == 3 || argc == 4))
        return box_keys(argv[2], argc == 4 ? _wtof(argv[3]) : 30.0);
    return usage();
}
