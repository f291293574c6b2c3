#pragma once

// Real input through the system's input queue, as a player's: a click at a window's middle,
// typed characters, a key with Ctrl held. Each is stamped by the system as it is sent.

#include <windows.h>

#include <string_view>
#include <vector>

namespace tappaloo::win32_testing {

// A left click in the middle of the window.
inline void click(HWND window)
{
    RECT place;
    GetWindowRect(window, &place);
    auto to_absolute = [](LONG at, int metric) { return at * 65535 / (GetSystemMetrics(metric) - 1); };
    INPUT inputs[3] {};
    for (INPUT& input : inputs)
        input.type = INPUT_MOUSE;
    inputs[0].mi.dx = to_absolute((place.left + place.right) / 2, SM_CXSCREEN);
    inputs[0].mi.dy = to_absolute((place.top + place.bottom) / 2, SM_CYSCREEN);
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(3, inputs, sizeof(INPUT));
}

// Each character typed with a key press and release of its own, as an input method hands
// characters to the window.
inline void type(std::wstring_view text)
{
    std::vector<INPUT> inputs;
    for (wchar_t character : text) {
        for (DWORD up : { DWORD { 0 }, DWORD { KEYEVENTF_KEYUP } }) {
            INPUT input {};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = character;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A key pressed with Ctrl held: 'V' pastes.
inline void ctrl_key(WORD key)
{
    INPUT inputs[4] {};
    WORD keys[4] = { VK_CONTROL, key, key, VK_CONTROL };
    for (int i = 0; i < 4; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = keys[i];
        inputs[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, inputs, sizeof(INPUT));
}

} // namespace tappaloo::win32_testing
