// The window tests' probe on the Win32 runtime, in the test's own process under Wine: every
// control's child window read with the system's calls and messages (GetWindowRect,
// GetWindowTextW, IsWindowVisible, IsWindowEnabled, PBM_GETPOS, CB_GETCURSEL, TCM_GETITEMW),
// real input queued in the system with SendInput, as the mouse and keyboard queue theirs. Time
// passes on a fake clock: the runtime arms its tick timer from the fake now, and its own message
// loop, woken by that timer, delivers the ticks; a thread timer of the probe ends each turn of
// the loop, so nothing waits for the ticks' real time.

#include "tests/window_rules/window_probe.h"

#include "platform/win32/form_window.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_runtime.h"
#include "tests/win32/fake_clock_loop.h"

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

namespace tappaloo::window_testing {
namespace {

using namespace platform;

std::string utf8(std::wstring_view text)
{
    return win32::narrow(text);
}

std::wstring window_text(HWND hwnd)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring class_name(HWND hwnd)
{
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

INPUT key_input(WORD vk, bool up)
{
    INPUT input {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

class Win32Probe final : public WindowProbe {
public:
    ~Win32Probe() override
    {
        if (m_watch)
            KillTimer(nullptr, m_watch);
    }

    Runtime& runtime() override { return m_runtime; }
    void start(Form& main) override
    {
        m_runtime.start(main);
        m_main = &main;
        ASSERT_NE(m_runtime.window(main), nullptr);
        SetForegroundWindow(m_runtime.window(main)->hwnd());
        settle();
    }

    bool has_window(const Form& form) override { return m_runtime.window(form) != nullptr; }
    Pixels client_area(const Form& form) override
    {
        HWND hwnd = form_hwnd(form);
        if (!hwnd)
            return {};
        RECT client {};
        GetClientRect(hwnd, &client);
        POINT corner { 0, 0 };
        ClientToScreen(hwnd, &corner);
        return { corner.x, corner.y, client.right, client.bottom };
    }
    unsigned dpi(const Form& form) override
    {
        const win32::FormWindow* window = m_runtime.window(form);
        return window ? window->dpi() : 96;
    }

    bool has_widget(const Control& control) override { return widget(control) != nullptr; }
    Pixels place(const Control& control) override
    {
        HWND hwnd = widget(control);
        if (!hwnd)
            return {};
        RECT rect {};
        GetWindowRect(hwnd, &rect);
        MapWindowPoints(nullptr, form_hwnd(control.form()), reinterpret_cast<POINT*>(&rect), 2);
        return { rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top };
    }
    std::string text(const Control& control) override
    {
        HWND hwnd = widget(control);
        return hwnd ? utf8(window_text(hwnd)) : std::string();
    }
    bool visible(const Control& control) override
    {
        HWND hwnd = widget(control);
        return hwnd && IsWindowVisible(hwnd);
    }
    bool enabled(const Control& control) override
    {
        HWND hwnd = widget(control);
        return hwnd && IsWindowEnabled(hwnd);
    }
    int bar_value(const ProgressBar& bar) override { return static_cast<int>(send(bar, PBM_GETPOS)); }
    int bar_maximum(const ProgressBar& bar) override { return static_cast<int>(send(bar, PBM_GETRANGE, FALSE)); }
    int chosen_entry(const ComboBox& combo) override { return static_cast<int>(send(combo, CB_GETCURSEL)); }
    int tab_in_front(const TabControl& tabs) override { return static_cast<int>(send(tabs, TCM_GETCURSEL)); }
    std::vector<std::string> tab_captions(const TabControl& tabs) override
    {
        std::vector<std::string> captions;
        auto count = static_cast<int>(send(tabs, TCM_GETITEMCOUNT));
        for (int i = 0; i < count; ++i) {
            wchar_t text[128] = {};
            TCITEMW item {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 128;
            send(tabs, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            captions.push_back(utf8(text));
        }
        return captions;
    }
    std::string focused(const Form& form) override
    {
        HWND focus = GetFocus();
        for (const Control* control : form.controls()) {
            HWND hwnd = widget(*control);
            if (hwnd && focus && (hwnd == focus || IsChild(hwnd, focus)) && control->kind() != ControlKind::TabPage
                && control->kind() != ControlKind::Frame)
                return control->name();
        }
        return {};
    }

    void click(const Control& control) override { clicks(control, 1); }
    void clicks(const Control& control, int count) override
    {
        HWND hwnd = widget(control);
        if (!hwnd) {
            ADD_FAILURE() << control.name() << " has no window to click";
            return;
        }
        RECT place {};
        GetWindowRect(hwnd, &place);
        for (int i = 0; i < count; ++i)
            click_screen({ (place.left + place.right) / 2, (place.top + place.bottom) / 2 });
    }
    void click_tab(const TabControl& tabs, int index) override
    {
        HWND hwnd = widget(tabs);
        RECT tab {};
        if (!hwnd || !SendMessageW(hwnd, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab))) {
            ADD_FAILURE() << "no tab " << index << " on " << tabs.name();
            return;
        }
        POINT middle { (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2 };
        ClientToScreen(hwnd, &middle);
        click_screen(middle);
    }
    // The list opens under a click; Home, then Down to the entry, and Return takes it.
    void pick(const ComboBox& combo, int index) override
    {
        click(combo);
        std::vector<INPUT> keys;
        auto press = [&](WORD vk) {
            keys.push_back(key_input(vk, false));
            keys.push_back(key_input(vk, true));
        };
        press(VK_HOME);
        for (int i = 0; i < index; ++i)
            press(VK_DOWN);
        press(VK_RETURN);
        send_input(keys);
    }
    // Into the field's edit part, whatever is there selected first and deleted; each character
    // comes as a key of its own (VK_PACKET), as an input method hands characters to a window.
    void type(const ComboBox& combo, std::string_view text) override
    {
        click(combo);
        std::vector<INPUT> keys { key_input(VK_END, false), key_input(VK_END, true), key_input(VK_SHIFT, false),
                                  key_input(VK_HOME, false), key_input(VK_HOME, true), key_input(VK_SHIFT, true),
                                  key_input(VK_BACK, false), key_input(VK_BACK, true) };
        for (wchar_t unit : win32::widen(text)) {
            for (bool up : { false, true }) {
                INPUT input {};
                input.type = INPUT_KEYBOARD;
                input.ki.wScan = unit;
                input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
                keys.push_back(input);
            }
        }
        send_input(keys);
    }
    void key(const Form&, Key key) override { send_input(pressed(key)); }
    void control_key(const Form&, Key key, bool shift) override
    {
        std::vector<INPUT> keys { key_input(VK_CONTROL, false) };
        if (shift)
            keys.push_back(key_input(VK_SHIFT, false));
        for (const INPUT& input : pressed(key))
            keys.push_back(input);
        if (shift)
            keys.push_back(key_input(VK_SHIFT, true));
        keys.push_back(key_input(VK_CONTROL, true));
        send_input(keys);
    }
    // A press and release of the key.
    static std::vector<INPUT> pressed(Key key)
    {
        WORD vk = VK_RETURN;
        bool extended = false; // the keypad's Enter, and the Page keys beside the letters
        switch (key) {
        case Key::Return: vk = VK_RETURN; break;
        case Key::Enter:
            vk = VK_RETURN;
            extended = true;
            break;
        case Key::Space: vk = VK_SPACE; break;
        case Key::Escape: vk = VK_ESCAPE; break;
        case Key::Tab: vk = VK_TAB; break;
        case Key::PageDown:
            vk = VK_NEXT;
            extended = true;
            break;
        case Key::PageUp:
            vk = VK_PRIOR;
            extended = true;
            break;
        }
        std::vector<INPUT> keys { key_input(vk, false), key_input(vk, true) };
        if (extended) {
            for (INPUT& input : keys)
                input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        }
        return keys;
    }
    // Another program's text on the clipboard; the field clicked into, what it holds selected,
    // and Ctrl+V.
    void paste(const ComboBox& combo, std::string_view text) override
    {
        std::wstring units = win32::widen(text);
        if (!OpenClipboard(nullptr)) {
            ADD_FAILURE() << "the clipboard is held by another program";
            return;
        }
        EmptyClipboard();
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (units.size() + 1) * sizeof(wchar_t));
        if (auto* copy = static_cast<wchar_t*>(GlobalLock(memory))) {
            std::copy(units.begin(), units.end(), copy);
            copy[units.size()] = L'\0';
            GlobalUnlock(memory);
        }
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
        click(combo);
        send_input({ key_input(VK_END, false), key_input(VK_END, true), key_input(VK_SHIFT, false),
                     key_input(VK_HOME, false), key_input(VK_HOME, true), key_input(VK_SHIFT, true),
                     key_input(VK_CONTROL, false), key_input('V', false), key_input('V', true),
                     key_input(VK_CONTROL, true) });
    }
    // The close box sends the window SC_CLOSE, as the frame's close box does.
    void close_box(const Form& form) override
    {
        if (HWND hwnd = form_hwnd(form))
            PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        settle();
    }

    // WM_SETTEXT to the combo box and to its edit field, and CB_SETCURSEL, as another
    // program may send them.
    void set_text_from_outside(const ComboBox& combo, std::string_view text) override
    {
        std::wstring units = win32::widen(text);
        HWND hwnd = widget(combo);
        if (!hwnd)
            return;
        SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(units.c_str()));
        COMBOBOXINFO info {};
        info.cbSize = sizeof info;
        if (GetComboBoxInfo(hwnd, &info) && info.hwndItem)
            SendMessageW(info.hwndItem, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(units.c_str()));
        settle();
    }
    void choose_from_outside(const ComboBox& combo, int index) override
    {
        send(combo, CB_SETCURSEL, static_cast<WPARAM>(index));
        settle();
    }
    // The object the control's window answers WM_GETOBJECT with (AccessibleObjectFromWindow,
    // OBJID_CLIENT), read through its IAccessible as a screen reader does.
    AccessibleReading accessible(const Control& control) override
    {
        AccessibleReading reading;
        HWND hwnd = widget(control);
        IAccessible* object = nullptr;
        // Not IID_IAccessible: mingw-w64's import library gives that name to a thunk, not the id.
        if (!hwnd
            || FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                 reinterpret_cast<void**>(&object)))
            || !object)
            return reading;
        VARIANT self {};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT role {}, state {};
        BSTR name = nullptr, value = nullptr;
        reading.found = SUCCEEDED(object->get_accRole(self, &role)) && SUCCEEDED(object->get_accState(self, &state))
            && SUCCEEDED(object->get_accName(self, &name)) && SUCCEEDED(object->get_accValue(self, &value));
        auto text = [](BSTR bstr) { return bstr ? utf8(std::wstring_view(bstr, SysStringLen(bstr))) : std::string(); };
        reading.progress_bar = role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_PROGRESSBAR;
        reading.read_only = state.vt == VT_I4 && (state.lVal & STATE_SYSTEM_READONLY);
        reading.invisible = state.vt == VT_I4 && (state.lVal & STATE_SYSTEM_INVISIBLE);
        reading.name = text(name);
        reading.value = text(value);
        BSTR description = nullptr;
        if (reading.found && object->get_accDescription(self, &description) == S_OK)
            reading.description = text(description);
        SysFreeString(name);
        SysFreeString(value);
        SysFreeString(description);
        object->Release();
        return reading;
    }

    void pass_time(std::int64_t ms) override
    {
        m_loop.advance(ms);
        m_loop.turn_loop();
    }
    bool settle_until(const std::function<bool()>& condition) override
    {
        for (int turn = 0; turn < 500; ++turn) {
            if (condition())
                return true;
            m_loop.turn_loop();
        }
        return condition();
    }
    // A thread timer of the probe looks for the box or modal window from inside its loop.
    void when_open(std::function<void(Opened&)> during) override
    {
        m_during = std::move(during);
        s_watched = this;
        m_watch = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &watch);
    }
    // Taken by the loop of the box's dialog manager, as the box's own loop takes it.
    bool box_up_after(std::optional<Key> key) override
    {
        HWND box = m_loop.box;
        if (!box) {
            ADD_FAILURE() << "no message box is up";
            return false;
        }
        if (key)
            this->key(*m_main, *key);
        else
            send_input(click_on_ok(box));
        return IsWindow(box) && IsWindowVisible(box);
    }
    // Windows sends WM_DPICHANGED after a move to a monitor of another dpi: the new dpi, and
    // the window's rectangle scaled about its top-left corner as the one suggested.
    bool move_to_dpi(const Form& form, unsigned dpi) override
    {
        HWND hwnd = form_hwnd(form);
        unsigned from = this->dpi(form);
        RECT outer {};
        GetWindowRect(hwnd, &outer);
        auto scale = [&](long pixels) { return static_cast<long>(MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(from))); };
        RECT suggested { outer.left, outer.top, outer.left + scale(outer.right - outer.left),
                         outer.top + scale(outer.bottom - outer.top) };
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        settle();
        return true;
    }

    int pixels_left_from_before(const Form& form) override
    {
        HWND hwnd = form_hwnd(form);
        if (!hwnd)
            return -1;
        std::vector<std::uint32_t> before = screen_pixels(hwnd);
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        settle();
        std::vector<std::uint32_t> after = screen_pixels(hwnd);
        if (before.size() != after.size())
            return -1;
        int differing = 0;
        for (size_t i = 0; i < before.size(); ++i)
            differing += before[i] != after[i];
        return differing;
    }

private:
    // The window's outer rectangle as the screen shows it.
    static std::vector<std::uint32_t> screen_pixels(HWND hwnd)
    {
        RECT outer {};
        GetWindowRect(hwnd, &outer);
        int w = outer.right - outer.left, h = outer.bottom - outer.top;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP picture = CreateCompatibleBitmap(screen, w, h);
        HGDIOBJ old = SelectObject(memory, picture);
        BitBlt(memory, 0, 0, w, h, screen, outer.left, outer.top, SRCCOPY);
        SelectObject(memory, old);
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        GetDIBits(memory, picture, 0, static_cast<UINT>(h), pixels.data(), &info, DIB_RGB_COLORS);
        DeleteObject(picture);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return pixels;
    }

    HWND form_hwnd(const Form& form) const
    {
        const win32::FormWindow* window = m_runtime.window(form);
        return window ? window->hwnd() : nullptr;
    }
    // The child window that draws the control; a tab page's container and a timer have none
    // of their own to read.
    HWND widget(const Control& control) const
    {
        const win32::FormWindow* window = m_runtime.window(control.form());
        if (!window || control.kind() == ControlKind::Timer || control.kind() == ControlKind::TabPage)
            return nullptr;
        return window->widget(control);
    }
    LRESULT send(const Control& control, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const
    {
        HWND hwnd = widget(control);
        return hwnd ? SendMessageW(hwnd, message, wparam, lparam) : -1;
    }

    static LONG absolute(LONG at, int metric) { return at * 65535 / (GetSystemMetrics(metric) - 1); }
    void click_screen(POINT at) { send_input(mouse_click(at)); }
    static std::vector<INPUT> mouse_click(POINT at)
    {
        std::vector<INPUT> inputs(3);
        for (INPUT& input : inputs)
            input.type = INPUT_MOUSE;
        inputs[0].mi.dx = absolute(at.x, SM_CXSCREEN);
        inputs[0].mi.dy = absolute(at.y, SM_CYSCREEN);
        inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        return inputs;
    }
    void send_input(std::vector<INPUT> inputs)
    {
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        settle();
    }

public:
    // Turns of the loop until the input queued has been taken: the system queues input
    // before SendInput returns.
    void settle() override
    {
        for (int turn = 0; turn < 200; ++turn) {
            m_loop.turn_loop();
            if (HIWORD(GetQueueStatus(QS_INPUT)) == 0)
                break;
        }
        m_loop.turn_loop();
    }

private:
    // The box or modal window that is up: a shown and enabled top-level window of the thread
    // that is not the start-up window nor a window that was already open below it.
    HWND open_window() const
    {
        struct Search {
            HWND main;
            HWND found = nullptr;
        } search { form_hwnd(*m_main) };
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND hwnd, LPARAM lparam) {
                auto& in = *reinterpret_cast<Search*>(lparam);
                if (hwnd != in.main && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) && GetWindow(hwnd, GW_OWNER))
                    in.found = hwnd;
                return in.found ? FALSE : TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // A left click on the middle of a message box's OK button.
    static std::vector<INPUT> click_on_ok(HWND box)
    {
        RECT place {};
        GetWindowRect(GetDlgItem(box, IDOK), &place);
        return mouse_click({ (place.left + place.right) / 2, (place.top + place.bottom) / 2 });
    }

    // The text of a message box: its static control with a text.
    static std::string box_text(HWND box)
    {
        std::wstring text;
        EnumChildWindows(
            box,
            [](HWND child, LPARAM lparam) {
                auto& found = *reinterpret_cast<std::wstring*>(lparam);
                if (class_name(child) == L"Static" && GetWindowTextLengthW(child) > 0) {
                    found = window_text(child);
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&text));
        // The box shows the lines with CR LF; the game's text has LF alone.
        std::erase(text, L'\r');
        return utf8(text);
    }

    Form* form_of(HWND hwnd) const
    {
        Form* modal = m_runtime.modal_form();
        return modal && form_hwnd(*modal) == hwnd ? modal : nullptr;
    }

    static void CALLBACK watch(HWND, UINT, UINT_PTR, DWORD)
    {
        Win32Probe& self = *s_watched;
        HWND open = self.open_window();
        if (!open)
            return;
        KillTimer(nullptr, std::exchange(self.m_watch, 0));
        bool box = class_name(open) == L"#32770";
        Opened opened;
        if (box)
            opened.text = box_text(open);
        else
            opened.form = self.form_of(open);
        self.m_loop.box = box ? open : nullptr;
        std::exchange(self.m_during, nullptr)(opened);
        // A message box's one button is OK, clicked for real, which the box's own loop takes
        // once this returns to it: a click counts at once, where its keys wait until the box has
        // been open a while.
        if (box && IsWindow(open) && IsWindowVisible(open)) {
            std::vector<INPUT> click = click_on_ok(open);
            SendInput(static_cast<UINT>(click.size()), click.data(), sizeof(INPUT));
        }
        self.m_loop.box = nullptr;
    }

    static inline Win32Probe* s_watched = nullptr;

    win32::FakeClockLoop m_loop;
    win32::Win32Runtime& m_runtime = m_loop.runtime();
    const Form* m_main = nullptr;
    std::function<void(Opened&)> m_during;
    UINT_PTR m_watch = 0;
};

} // namespace

std::unique_ptr<WindowProbe> make_probe()
{
    return std::make_unique<Win32Probe>();
}

std::string back_end_name()
{
    return "Win32";
}

} // namespace tappaloo::window_testing
