// The player's input, and what is refused: a notice from a control's window reaches its control
// only where the player may use it (can_use.h), and the controls' subclass procedure refuses a
// change from any other route (another program's message into a locked control).

#include "platform/win32/form_window.h"

#include "platform/can_use.h"
#include "platform/spoken_names.h"
#include "platform/win32/accessibility.h"
#include "platform/win32/form_window_parts.h"
#include "platform/win32/text.h"

#include <commctrl.h>
#include <oleacc.h>

#include <string>

namespace tappaloo::platform::win32 {

bool FormWindow::can_use(const Control& control) const
{
    return m_form && platform::can_use(control, window_reachable());
}

namespace {

// The controls whose system object a reader would hear otherwise than the player sees them.
bool reads_in_own_words(const Control& control)
{
    switch (control.kind()) {
    case ControlKind::CommandButton:
    case ControlKind::ProgressBar:
    case ControlKind::ComboBox:
    case ControlKind::TabControl:
    case ControlKind::Image: return true;
    default: return false;
    }
}

} // namespace

bool FormWindow::pre_translate(MSG& message)
{
    return press_focused_button(message) || switch_pages(message);
}

void FormWindow::command(HWND from, WORD code)
{
    Item* it = item(from);
    if (!it || !m_form || !it->control)
        return;
    Control& control = *it->control;
    if (control.kind() == ControlKind::CommandButton && code == BN_CLICKED) {
        if (can_use(control))
            static_cast<CommandButton&>(control).click();
        return;
    }
    if (control.kind() == ControlKind::ComboBox
        && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE || code == CBN_SELENDOK || code == CBN_CLOSEUP))
        take_combo(*it, code == CBN_SELCHANGE);
}

LRESULT FormWindow::item_message(Item& item, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC original = item.original;
    auto pass = [&] { return CallWindowProcW(original, hwnd, message, wparam, lparam); };
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        set_self(hwnd, nullptr);
        m_by_hwnd.erase(hwnd);
        return CallWindowProcW(original, hwnd, message, wparam, lparam);
    }
    Control* control = item.control;
    if (!m_form || !control)
        return pass();
    // A change that the renderer makes is the control's; any other comes from the player or
    // from another program, and goes through only where the player could make it.
    bool stranger = !m_syncing;
    // Whatever the window is asked, it answers with what its control holds now.
    if (stranger)
        bring_up_to_date(*control);
    // Asked only where it matters: it asks Windows whether the window is visible, and every
    // message of every click comes through here.
    auto open = [&] { return can_use(*control); };
    switch (message) {
    case WM_GETOBJECT:
        if (static_cast<LONG>(lparam) == static_cast<LONG>(OBJID_CLIENT) && reads_in_own_words(*control)) {
            if (LRESULT object = own_accessible_object(hwnd, wparam))
                return object;
        }
        return pass();
    case own_reading_message: {
        if (!reads_in_own_words(*control))
            return FALSE;
        auto& reading = *reinterpret_cast<OwnReading*>(lparam);
        reading.name = widen(spoken_name(*control));
        reading.description = widen(spoken_description(*control));
        if (control->kind() == ControlKind::ProgressBar) {
            reading.progress_bar = true;
            reading.value = widen(std::to_string(CallWindowProcW(original, hwnd, PBM_GETPOS, 0, 0)));
        } else if (control->kind() == ControlKind::ComboBox) {
            reading.value = widen(static_cast<ComboBox*>(control)->text());
        }
        return TRUE;
    }
    case WM_SETFOCUS: {
        LRESULT result = pass();
        if (m_form && control->takes_focus())
            m_form->set_focus(*control);
        return result;
    }
    case WM_SETTEXT:
        if (stranger) {
            if (control->kind() == ControlKind::ComboBox && item.edit && open()) {
                LRESULT result = pass();
                take_combo(item);
                return result;
            }
            return FALSE;
        }
        break;
    case BM_SETSTYLE:
        // Never a default button, whoever asks.
        if ((wparam & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return CallWindowProcW(original, hwnd, message, (wparam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_PUSHBUTTON, lparam);
        break;
    case BM_CLICK:
    case BM_SETSTATE:
        if (stranger && !open())
            return 0;
        break;
    case CB_SETCURSEL:
    case CB_SELECTSTRING:
        if (stranger) {
            if (!open())
                return CB_ERR;
            LRESULT result = pass();
            take_combo(item, true);
            return result;
        }
        break;
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING:
    case CB_RESETCONTENT:
    case CB_DIR:
        if (stranger)
            return CB_ERR; // the entries are the definition's
        break;
    case CB_SHOWDROPDOWN:
        if (stranger && !open())
            return FALSE;
        break;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS:
        if (stranger && control->kind() == ControlKind::TabControl) {
            auto& tabs = static_cast<TabControl&>(*control);
            int index = static_cast<int>(wparam);
            if (!open() || index < 0 || index >= tabs.page_count())
                return -1;
            int before = tabs.current();
            tabs.set_current(index);
            return before;
        }
        break;
    case TCM_INSERTITEMW:
    case TCM_INSERTITEMA:
    case TCM_SETITEMW:
    case TCM_SETITEMA:
    case TCM_DELETEITEM:
    case TCM_DELETEALLITEMS:
        if (stranger)
            return message == TCM_INSERTITEMW || message == TCM_INSERTITEMA ? -1 : FALSE;
        break;
    case PBM_SETPOS:
    case PBM_DELTAPOS:
    case PBM_SETRANGE:
    case PBM_SETRANGE32:
    case PBM_STEPIT:
    case PBM_SETSTEP:
    case STM_SETICON:
    case STM_SETIMAGE:
        if (stranger)
            return 0; // a bar shows its control's value, an image its picture
        break;
    default:
        break;
    }
    return pass();
}

} // namespace tappaloo::platform::win32
