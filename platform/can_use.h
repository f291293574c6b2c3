#pragma once

// The one rule of what the player may use, which every back end asks before it lets a change
// through, by whatever route it came (the mouse, keys, paste, the accessibility interface,
// another program's messages).

#include "platform/control.h"

namespace tappaloo::platform {

// Whether the player may use the control now: it is shown, it and every container around it
// are enabled, and its window is within reach (loaded, not behind a modal window or a message
// box of another, nothing the player did before still held back). The back end tells whether
// the window is within reach, as only it knows; one that holds input back settles it first.
inline bool can_use(const Control& control, bool window_reachable)
{
    return window_reachable && control.is_shown() && control.is_enabled_in_chain();
}

} // namespace tappaloo::platform
