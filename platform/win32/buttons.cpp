// Command buttons: Enter presses the focused button on every key press, auto-repeat included,
// before the window's dialog navigation sees it.

#include "platform/win32/form_window.h"

namespace tappaloo::platform::win32 {

bool FormWindow::press_focused_button(const MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || !m_form)
        return false;
    Item* focused = item(GetFocus());
    if (!focused || !focused->control || focused->control->kind() != ControlKind::CommandButton)
        return false;
    if (can_use(*focused->control))
        static_cast<CommandButton*>(focused->control)->click();
    return true;
}

} // namespace tappaloo::platform::win32
