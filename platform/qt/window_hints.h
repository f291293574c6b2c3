#pragma once

// What a top-level window asks of the window manager: Qt's window flags (its type and its caption
// bar's buttons), and on X11 what Qt does not say, or says otherwise: the Motif functions and
// decorations (Qt offers resizing there even for a window of a fixed size) and the taskbar entry.

#include "platform/form.h"

#include <QWidget>

#include <cstdint>

struct xcb_connection_t;

namespace tappaloo::platform::qt {

struct WindowHints {
    Qt::WindowFlags flags;
    // _MOTIF_WM_HINTS: what the window manager may do with the window, and what it draws.
    std::uint32_t motif_functions = 0;
    std::uint32_t motif_decorations = 0;
    bool skip_taskbar = false; // _NET_WM_STATE_SKIP_TASKBAR
};

WindowHints window_hints(BorderStyle style, bool minimize_button, bool taskbar_entry);

// Writes the hints that Qt does not write onto the window's X window; call it after Qt has
// created the window and before it is shown, as the window manager reads them when the window
// is mapped. Does nothing off X11.
void apply_x11_hints(QWidget& window, const WindowHints& hints);

// Whether a Wayland compositor shows the windows: natively, or through XWayland (an X server
// in a Wayland session, or one with the XWAYLAND extension). A compositor may take a window's request for the keyboard for a
// mark only (sway marks it urgent).
bool shown_by_wayland_compositor();
// Whether the program runs natively on Wayland: the compositor places the windows (the program
// can neither place them nor learn where they are), and a frame is drawn by the compositor or
// inside the window.
bool native_wayland();

// The same onto any X window of the connection, with the window type (_NET_WM_WINDOW_TYPE) that
// Qt gives a window of these flags when with_type is set: for a window that Qt does not know.
void write_x11_hints(xcb_connection_t* connection, std::uint32_t window, const WindowHints& hints, bool with_type);

} // namespace tappaloo::platform::qt
