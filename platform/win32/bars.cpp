// Progress bars: the value and range from the control.

#include "platform/win32/form_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tappaloo::platform::win32 {

namespace {

int to_bar_units(float value)
{
    // Clamped as a double, which holds INT_MAX exactly; a float would round it up to 2^31, past an
    // int's range.
    double clamped = std::clamp(static_cast<double>(value), 0.0, static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(std::lround(clamped));
}

} // namespace

void FormWindow::apply_value(Control& control)
{
    Item* it = item(control);
    if (!it || control.kind() != ControlKind::ProgressBar)
        return;
    auto& bar = static_cast<ProgressBar&>(control);
    // At least 1, so the range is never empty: a max of 0.4 rounds to 0 and becomes 1.
    int maximum = std::max(to_bar_units(bar.max()), 1);
    int value = std::min(to_bar_units(bar.value()), maximum);
    // FALSE asks for the upper limit. The range goes before the position, which the control cuts
    // to its current range.
    if (SendMessageW(it->hwnd, PBM_GETRANGE, FALSE, 0) != maximum)
        SendMessageW(it->hwnd, PBM_SETRANGE32, 0, maximum);
    if (SendMessageW(it->hwnd, PBM_GETPOS, 0, 0) != value)
        SendMessageW(it->hwnd, PBM_SETPOS, static_cast<WPARAM>(value), 0);
}

} // namespace tappaloo::platform::win32
