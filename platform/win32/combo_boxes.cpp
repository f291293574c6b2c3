// Combo boxes: the closed field's height, the entries and text from the control, and the
// player's choice or typing into the control (the edit field's procedure).

#include "platform/win32/form_window.h"

#include "platform/win32/form_window_parts.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_runtime.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>

namespace tappaloo::platform::win32 {

void FormWindow::fit_combo_field(const Control& control, HWND hwnd, RECT place, int height)
{
    // The closed field is as high as the control: its item height is what sets that. Each try
    // asks for as much more or less as the field still differs, since Wine keeps two pixels more
    // than it is asked for. Wine also keeps the field at least its font's line and 8 px high,
    // whatever the face: where the field stays too high, the font's line is made as much
    // shorter (the face stays).
    int wanted = static_cast<int>(place.bottom - place.top);
    auto asked = SendMessageW(hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int attempt = 0; attempt < 5; ++attempt) {
        RECT now;
        GetWindowRect(hwnd, &now);
        int off = wanted - static_cast<int>(now.bottom - now.top);
        if (off == 0)
            break;
        if (attempt == 2 && off < 0) {
            HDC dc = GetDC(hwnd);
            HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
            TEXTMETRICW metrics {};
            GetTextMetricsW(dc, &metrics);
            SelectObject(dc, before);
            ReleaseDC(hwnd, dc);
            const Font& font = control.font() ? *control.font() : m_form->font().value_or(window_font());
            int cell = std::max(static_cast<int>(metrics.tmHeight) + off, 1);
            SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_runtime.fonts().get(font, m_dpi, cell)), TRUE);
            asked = SendMessageW(hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
        } else {
            asked = std::max<LRESULT>(asked + off, 1);
            SendMessageW(hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), asked);
        }
        // The field takes its new height when the box is placed again.
        SetWindowPos(hwnd, nullptr, place.left, place.top, place.right - place.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void FormWindow::apply_text(Control& control)
{
    Item* it = item(control);
    if (!it || control.kind() != ControlKind::ComboBox)
        return;
    auto& box = static_cast<ComboBox&>(control);
    bool same_items = SendMessageW(it->hwnd, CB_GETCOUNT, 0, 0) == static_cast<LRESULT>(box.items().size());
    for (std::size_t i = 0; same_items && i < box.items().size(); ++i) {
        std::wstring entry = widen(box.items()[i]);
        auto length = SendMessageW(it->hwnd, CB_GETLBTEXTLEN, i, 0);
        std::wstring shown(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        SendMessageW(it->hwnd, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(shown.data()));
        shown.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
        same_items = shown == entry;
    }
    if (!same_items) {
        SendMessageW(it->hwnd, CB_RESETCONTENT, 0, 0);
        for (const auto& entry : box.items())
            SendMessageW(it->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(entry).c_str()));
    }
    if (box.style() == ComboStyle::Editable) {
        // Typing reaches the control first; writing the same text back would move the caret.
        std::wstring text = widen(box.text());
        if (window_text(it->hwnd) != text) {
            SendMessageW(it->hwnd, CB_SETCURSEL, static_cast<WPARAM>(box.list_index()), 0);
            SetWindowTextW(it->hwnd, text.c_str());
        }
    } else if (SendMessageW(it->hwnd, CB_GETCURSEL, 0, 0) != box.list_index()) {
        SendMessageW(it->hwnd, CB_SETCURSEL, static_cast<WPARAM>(box.list_index()), 0);
    }
}

void FormWindow::take_combo(Item& item, bool picked)
{
    if (m_syncing || !m_form)
        return;
    auto& box = static_cast<ComboBox&>(*item.control);
    if (!can_use(box)) {
        Syncing syncing(m_syncing);
        apply_text(box);
        return;
    }
    auto chosen = SendMessageW(item.hwnd, CB_GETCURSEL, 0, 0);
    if (box.style() == ComboStyle::DropDownList) {
        box.choose(chosen >= 0 && chosen < static_cast<LRESULT>(box.items().size()) ? static_cast<int>(chosen) : -1);
        return;
    }
    // A picked entry reaches the field only after the selection's notice.
    std::wstring text = window_text(item.hwnd);
    if (picked && chosen >= 0 && chosen < static_cast<LRESULT>(box.items().size()))
        text = widen(box.items()[static_cast<std::size_t>(chosen)]);
    box.set_text(narrow(text));
    // The field keeps its first characters: a text cut to them is written back, also when the
    // cut text is what the field held already, and the caret goes to its end.
    if (!picked && widen(box.text()) != text) {
        Syncing syncing(m_syncing);
        apply_text(box);
        if (item.edit) {
            int end = GetWindowTextLengthW(item.edit);
            SendMessageW(item.edit, EM_SETSEL, static_cast<WPARAM>(end), end);
        }
    }
}

LRESULT FormWindow::edit_message(Item& item, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC original = item.edit_original;
    auto pass = [&] { return CallWindowProcW(original, hwnd, message, wparam, lparam); };
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        set_self(hwnd, nullptr);
        item.edit = nullptr;
        return CallWindowProcW(original, hwnd, message, wparam, lparam);
    }
    if (!m_form || !item.control || m_syncing)
        return pass();
    bool open = can_use(*item.control);
    if (message == WM_CHAR && open) {
        // A character beyond the BMP (an emoji) comes as two WM_CHARs, one per UTF-16 unit. Each
        // half on its own is no character: the field would read a broken one and write it back,
        // moving the caret. The pair goes in at once, where the caret is.
        auto unit = static_cast<wchar_t>(wparam);
        if (IS_HIGH_SURROGATE(unit)) {
            item.high_surrogate = unit;
            return 0;
        }
        wchar_t high = std::exchange(item.high_surrogate, wchar_t { 0 });
        if (IS_LOW_SURROGATE(unit)) {
            if (!high)
                return 0; // half a character, its first half lost
            const wchar_t pair[] = { high, unit, L'\0' };
            SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pair));
            return 0;
        }
    }
    switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REPLACESEL:
    case WM_SETTEXT:
    case EM_SETHANDLE:
        if (!open)
            return 0; // a locked field changes by no route
        {
            LRESULT result = pass();
            take_combo(item);
            return result;
        }
    case WM_KEYDOWN:
        // Delete changes the text without a character.
        if (!open && wparam == VK_DELETE)
            return 0;
        if (wparam == VK_DELETE) {
            LRESULT result = pass();
            take_combo(item);
            return result;
        }
        break;
    default:
        break;
    }
    return pass();
}

} // namespace tappaloo::platform::win32
