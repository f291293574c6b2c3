#pragma once

// Whether Qt will find a screen to open its windows on, asked before Qt is started: Qt itself
// stops the program with an abort when its platform finds no display.

namespace tappaloo::app {

// Reads the environment as Qt does. An explicit QT_QPA_PLATFORM (a list of names separated by
// ';', each with optional ":options") is taken as it is: "xcb" needs an X server that accepts a
// connection at DISPLAY, "wayland..." needs WAYLAND_DISPLAY, any other platform (offscreen,
// vnc, eglfs, ...) is Qt's to judge. Without it, either a Wayland display or an X server will do.
bool graphical_display_found();

} // namespace tappaloo::app
