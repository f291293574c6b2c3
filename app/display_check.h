#pragma once

// Whether Qt will find a screen to open its windows on, asked before Qt is started: Qt itself
// stops the program with an abort when its platform finds no display.

#include <string_view>

struct xcb_connection_t;

namespace tappaloo::app {

// Reads the environment as Qt does. An explicit QT_QPA_PLATFORM (a list of names separated by
// ';', each with optional ":options") is taken as it is: "xcb" needs an X server that accepts a
// connection at DISPLAY, "wayland..." needs WAYLAND_DISPLAY, any other platform (offscreen,
// vnc, eglfs, ...) is Qt's to judge. Without it, either a Wayland display or an X server will do.
//
// An X server is asked by connecting to it, and the check holds that connection until release():
// an X server may drop a connection that comes right after another client has hung up (Xvfb
// drops about one in ten), and the next connection is Qt's.
class DisplayCheck {
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    bool found() const { return m_found; }
    // Hangs up the check's own connection; call it once Qt has made its own.
    void release();

private:
    bool x_server_answers();
    bool platform_available(std::string_view platform);

    xcb_connection_t* m_connection = nullptr;
    bool m_found = false;
};

// A check whose connection is released at once, for a question asked on its own.
bool graphical_display_found();

} // namespace tappaloo::app
