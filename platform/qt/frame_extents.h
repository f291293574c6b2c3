#pragma once

// The frame that the window manager will draw around a window, known before the window is
// shown: a window that sets its outer size while it loads needs it then, not once it is mapped.

#include "platform/qt/window_hints.h"

#include <QMargins>
#include <QWindow>

#include <optional>

namespace tappaloo::platform::qt {

// The frame around the client area of a window with these hints (the caption bar in top), in
// Qt's pixels, as QWindow::frameMargins gives it once the window is on the screen. On
// X11 the window manager is asked for it (_NET_REQUEST_FRAME_EXTENTS, on a window of our own
// that is never mapped), once for each kind of hints; with no window manager there is no frame.
// nullopt off X11, or where the window manager cannot tell or does not answer at once.
std::optional<QMargins> frame_estimate(const WindowHints& hints);

// The frame that the window system reports around a window on the screen, in Qt's pixels: on
// X11 the window manager's _NET_FRAME_EXTENTS (no frame without a window manager); on Wayland
// the caption bar that Qt draws itself. nullopt where nobody tells: an X window manager that
// sets no _NET_FRAME_EXTENTS (what Qt then makes of the window tree can include shadows), or a
// Wayland compositor that draws the frame itself.
std::optional<QMargins> reported_frame(const QWindow& window);

} // namespace tappaloo::platform::qt
