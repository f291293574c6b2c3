// The Windows program's end-to-end tests' eyes under Wine: a small program in the game's prefix
// that finds the game's windows from outside, by the captions the system keeps for them, as a
// screen reader does. Real input goes to the game through the X server (xdotool); this only reads.
// Each command prints one line of numbers or a text, for the shell to read with `read`.
//
//   ui_driver wait CAPTION [SECONDS]   until a window with that caption is up (exit 1 when not)
//   ui_driver gone CAPTION [SECONDS]   until it has gone
//   ui_driver frame CAPTION            "X Y W H CLIENT_X CLIENT_Y": its outer rectangle and where
//                                      its client area starts, on the screen
//   ui_driver tab CAPTION INDEX        "X Y": the middle of a tab of its tab control, from the
//                                      corner of its client area
//   ui_driver text CAPTION             the text of its first label with a text (a message box's)
//   ui_driver bar CAPTION X Y          the value of the progress bar at client pixel X, Y
//   ui_driver ping CAPTION SECONDS     "ping longest=MS pings=N": sends it WM_NULL every 10 ms for
//                                      SECONDS, as a window manager's ping, and prints the longest
//                                      wait for an answer
//
// Exit status: 0 done, 1 the window (or tab) was not found or a wait ran out, 2 a usage error,
// 3 the window did not answer a ping.

#include <windows.h>

#include <commctrl.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// Writes UTF-8 bytes to standard output whatever the console's code page is.
void out(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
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
// get to it: a busy game would then look like no game at all.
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

HWND found_or_said(const std::wstring& caption)
{
    HWND window = find_window(caption);
    if (!window)
        std::fprintf(stderr, "ui_driver: no window \"%s\"\n", to_utf8(caption).c_str());
    return window;
}

int print_frame(const std::wstring& caption)
{
    HWND window = found_or_said(caption);
    if (!window)
        return 1;
    RECT outer {};
    GetWindowRect(window, &outer);
    POINT origin { 0, 0 };
    ClientToScreen(window, &origin);
    out(std::to_string(outer.left) + " " + std::to_string(outer.top) + " " + std::to_string(outer.right - outer.left) + " "
        + std::to_string(outer.bottom - outer.top) + " " + std::to_string(origin.x) + " " + std::to_string(origin.y) + "\n");
    return 0;
}

BOOL CALLBACK collect_child(HWND window, LPARAM data)
{
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

std::vector<HWND> controls_of(HWND window)
{
    std::vector<HWND> controls;
    EnumChildWindows(window, collect_child, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

// A tab is an item of the tab control, not a window of its own. The system marshals WM_GETTEXT
// between processes but not TCM_GETITEMRECT: its rectangle must live in the tab control's
// process, as automation tools do it.
int print_tab(const std::wstring& caption, int index)
{
    HWND window = found_or_said(caption);
    if (!window)
        return 1;
    for (HWND control : controls_of(window)) {
        if (_wcsicmp(class_name(control).c_str(), WC_TABCONTROLW) != 0)
            continue;
        DWORD owner = 0;
        GetWindowThreadProcessId(control, &owner);
        HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, owner);
        auto* remote = process ? static_cast<RECT*>(VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE)) : nullptr;
        RECT rect {};
        bool got = remote && send(control, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote))
            && ReadProcessMemory(process, remote, &rect, sizeof rect, nullptr);
        if (remote)
            VirtualFreeEx(process, remote, 0, MEM_RELEASE);
        if (process)
            CloseHandle(process);
        // A tab scrolled out of the tab row has no width.
        if (!got || rect.right <= rect.left)
            break;
        MapWindowPoints(control, window, reinterpret_cast<POINT*>(&rect), 2);
        out(std::to_string((rect.left + rect.right) / 2) + " " + std::to_string((rect.top + rect.bottom) / 2) + "\n");
        return 0;
    }
    std::fprintf(stderr, "ui_driver: no tab %d on the tab row of \"%s\"\n", index, to_utf8(caption).c_str());
    return 1;
}

int print_text(const std::wstring& caption)
{
    HWND window = found_or_said(caption);
    if (!window)
        return 1;
    for (HWND control : controls_of(window)) {
        if (_wcsicmp(class_name(control).c_str(), L"Static") != 0)
            continue;
        std::wstring text = window_text(control);
        if (text.empty())
            continue;
        // The box shows the lines with CR LF; the game's text has LF alone.
        std::erase(text, L'\r');
        out(to_utf8(text) + "\n");
        return 0;
    }
    std::fprintf(stderr, "ui_driver: no label with a text in \"%s\"\n", to_utf8(caption).c_str());
    return 1;
}

int print_bar(const std::wstring& caption, int x, int y)
{
    HWND window = found_or_said(caption);
    if (!window)
        return 1;
    for (HWND control : controls_of(window)) {
        if (_wcsicmp(class_name(control).c_str(), PROGRESS_CLASSW) != 0)
            continue;
        RECT rect {};
        GetWindowRect(control, &rect);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
        if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) {
            out(std::to_string(send(control, PBM_GETPOS)) + "\n");
            return 0;
        }
    }
    std::fprintf(stderr, "ui_driver: no progress bar at %d,%d in \"%s\"\n", x, y, to_utf8(caption).c_str());
    return 1;
}

int ping_window(const std::wstring& caption, double seconds)
{
    HWND window = found_or_said(caption);
    if (!window)
        return 1;
    LARGE_INTEGER frequency, start, asked, answered;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    double longest = 0;
    long pings = 0;
    for (;;) {
        QueryPerformanceCounter(&asked);
        if (static_cast<double>(asked.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart) >= seconds)
            break;
        DWORD_PTR ignored = 0;
        if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 120'000, &ignored))
            return 3;
        QueryPerformanceCounter(&answered);
        longest = std::max(longest, 1000.0 * static_cast<double>(answered.QuadPart - asked.QuadPart) / static_cast<double>(frequency.QuadPart));
        ++pings;
        Sleep(10);
    }
    char line[80];
    std::snprintf(line, sizeof line, "ping longest=%.1f pings=%ld\n", longest, pings);
    out(line);
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: ui_driver wait|gone CAPTION [SECONDS] | frame CAPTION | tab CAPTION INDEX | text CAPTION | bar CAPTION X Y\n"
                         "       ui_driver ping CAPTION SECONDS\n");
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // Lines end in \n alone, for the shell.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 3)
        return usage();
    std::wstring command = argv[1];
    if ((command == L"wait" || command == L"gone") && argc <= 4)
        return wait_for(argv[2], argc == 4 ? _wtof(argv[3]) : 20.0, command == L"wait");
    if (command == L"frame" && argc == 3)
        return print_frame(argv[2]);
    if (command == L"tab" && argc == 4)
        return print_tab(argv[2], _wtoi(argv[3]));
    if (command == L"text" && argc == 3)
        return print_text(argv[2]);
    if (command == L"bar" && argc == 5)
        return print_bar(argv[2], _wtoi(argv[3]), _wtoi(argv[4]));
    if (command == L"ping" && argc == 4)
        return ping_window(argv[2], _wtof(argv[3]));
    return usage();
}
