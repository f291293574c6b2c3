// Tab controls: the tabs from the control's pages, the pages' windows placed below the tab row,
// and the player's choice of a tab.

#include "platform/win32/form_window.h"

#include "platform/win32/form_window_parts.h"
#include "platform/win32/text.h"

#include <commctrl.h>

#include <string>

namespace tappaloo::platform::win32 {

bool FormWindow::switch_pages(const MSG& message)
{
    // Ctrl+Tab and Ctrl+PageDown show the next page, Ctrl+Shift+Tab and Ctrl+PageUp the one
    // before, round the row, from anywhere in the window, as a property sheet does. The tab row
    // then takes the focus, so that a screen reader announces the page in front. The keys' state
    // is the queue's, as it was when this key was pressed.
    if (message.message != WM_KEYDOWN || !m_form || GetKeyState(VK_CONTROL) >= 0)
        return false;
    int step = 0;
    if (message.wParam == VK_TAB)
        step = GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
    else if (message.wParam == VK_NEXT)
        step = 1;
    else if (message.wParam == VK_PRIOR)
        step = -1;
    if (step == 0)
        return false;
    for (auto& [control, it] : m_items) {
        if (control->kind() != ControlKind::TabControl)
            continue;
        auto& tabs = *static_cast<TabControl*>(it.control);
        // A locked row keeps its page; the keys do nothing else either.
        if (!can_use(tabs) || tabs.page_count() == 0)
            return true;
        tabs.set_current((tabs.current() + step + tabs.page_count()) % tabs.page_count());
        if (tabs.current() >= 0 && tabs.takes_focus() && IsWindowEnabled(it.hwnd))
            SetFocus(it.hwnd);
        return true;
    }
    return false;
}

void FormWindow::place_pages()
{
    for (auto& [page, hwnd] : m_pages) {
        Item* tabs = item(*page->parent());
        if (!tabs)
            continue;
        RECT tab_rect = pixel_rect(*page->parent());
        RECT display { 0, 0, tab_rect.right - tab_rect.left, tab_rect.bottom - tab_rect.top };
        SendMessageW(tabs->hwnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
        SetWindowPos(hwnd, nullptr, tab_rect.left + display.left, tab_rect.top + display.top,
                     display.right - display.left, display.bottom - display.top, SWP_NOZORDER | SWP_NOACTIVATE);
        // The tab control lies over its pages in the z-order (it comes first in the focus
        // order): it gives up the area where they are.
        HRGN outline = CreateRectRgn(0, 0, tab_rect.right - tab_rect.left, tab_rect.bottom - tab_rect.top);
        HRGN inside = CreateRectRgn(display.left, display.top, display.right, display.bottom);
        CombineRgn(outline, outline, inside, RGN_DIFF);
        DeleteObject(inside);
        SetWindowRgn(tabs->hwnd, outline, TRUE);
    }
}

void FormWindow::apply_tabs(Control& control)
{
    Item* it = item(control);
    if (!it || control.kind() != ControlKind::TabControl)
        return;
    auto& tabs = static_cast<TabControl&>(control);
    while (SendMessageW(it->hwnd, TCM_GETITEMCOUNT, 0, 0) > tabs.page_count())
        SendMessageW(it->hwnd, TCM_DELETEITEM, static_cast<WPARAM>(tabs.page_count()), 0);
    for (int i = 0; i < tabs.page_count(); ++i) {
        std::wstring caption = widen(tabs.page(i).caption());
        TCITEMW tab {};
        tab.mask = TCIF_TEXT;
        tab.pszText = caption.data();
        if (i >= SendMessageW(it->hwnd, TCM_GETITEMCOUNT, 0, 0))
            SendMessageW(it->hwnd, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tab));
        else
            SendMessageW(it->hwnd, TCM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tab));
    }
    if (SendMessageW(it->hwnd, TCM_GETCURSEL, 0, 0) != tabs.current())
        SendMessageW(it->hwnd, TCM_SETCURSEL, static_cast<WPARAM>(tabs.current()), 0);
    // The page area lies below the tab row, which the tabs' captions make.
    place_pages();
}

LRESULT FormWindow::notify(const NMHDR& header)
{
    Item* it = item(header.hwndFrom);
    if (!it || !m_form || !it->control || it->control->kind() != ControlKind::TabControl)
        return 0;
    auto& tabs = static_cast<TabControl&>(*it->control);
    if (header.code == TCN_SELCHANGING)
        return can_use(tabs) ? FALSE : TRUE;
    if (header.code == TCN_SELCHANGE) {
        auto chosen = SendMessageW(it->hwnd, TCM_GETCURSEL, 0, 0);
        if (can_use(tabs) && chosen >= 0 && chosen < tabs.page_count())
            tabs.set_current(static_cast<int>(chosen));
        else {
            Syncing syncing(m_syncing);
            apply_tabs(tabs);
        }
    }
    return 0;
}

} // namespace tappaloo::platform::win32
