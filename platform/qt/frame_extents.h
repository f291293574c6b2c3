#pragma once

// The frame that the window manager will draw around a window, known before the window is
// shown: a window that sets its outer size while it loads needs it then, not once it is mapped.

#include "platform/qt/window_hints.h"

#include <QMargins>

#include <optional>

namespace tappaloo::platform::qt {

// The frame around the client area of a window with these hints (the caption bar in top), in
// Qt's pixels, as QWindow::frameMargins gives it once the window is on the screen. On
// X11 the window manager is asked for it (_NET_REQUEST_FRAME_EXTENTS, on a window of our own
// that is never mapped), once for each kind of hints; with no window manager there is no frame.
// nullopt off X11, or where the window manager cannot tell or does not answer at once.
std::optional<QMargins> frame_estimate(const WindowHints& hints);

} // namespace tappaloo::platform::qt
