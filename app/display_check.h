#pragma once

// Whether Qt will find a screen to open its windows on, asked before Qt is started: Qt itself
// stops the program with an abort when its platform finds no display. And which platform the
// program asks Qt for when the desktop has named none.

#include <string>
#include <string_view>

struct xcb_connection_t;

namespace tappaloo::app {

// Reads the environment as Qt does. An explicit QT_QPA_PLATFORM (a list of names separated by
// ';', each with optional ":options") is the desktop's choice and is taken as it is: "xcb"
// needs an X server that accepts a connection at DISPLAY, "wayland..." needs Qt's Wayland plugin
// and a compositor that answers at WAYLAND_DISPLAY, any other platform (offscreen, vnc, eglfs,
// ...) is Qt's to judge. Without it the program's windows, which are placed on the screen and
// sized with their frame, want X: an X server that answers (XWayland on a Wayland desktop) is
// taken first, and a Wayland compositor only where there is none.
//
// An X server is asked by connecting to it, and the check holds that connection until release():
// an X server may drop a connection that comes right after another client has hung up (Xvfb
// drops about one in ten), and the next connection is Qt's. A compositor is asked by a round
// trip: a socket whose compositor has died refuses, a hung one does not answer.
class DisplayCheck {
public:
    // qt_plugins: Qt's own plugin folder (QLibraryInfo's), where platforms/ holds the platform
    // plugins that are installed; QT_PLUGIN_PATH and QT_QPA_PLATFORM_PLUGIN_PATH are read as well.
    explicit DisplayCheck(std::string qt_plugins = {});
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    bool found() const { return m_found; }
    // What QT_QPA_PLATFORM is to be while Qt starts: "xcb" or "wayland" where the desktop named
    // no platform and a display was found; empty otherwise (the desktop's choice stands).
    const std::string& platform() const { return m_platform; }
    // Hangs up the check's own connection; call it once Qt has made its own.
    void release();

private:
    bool x_server_answers();
    bool wayland_answers() const;
    bool wayland_plugin_installed() const;
    bool platform_available(std::string_view platform);

    std::string m_qt_plugins;
    xcb_connection_t* m_connection = nullptr;
    bool m_found = false;
    std::string m_platform;
};

// A check whose connection is released at once, for a question asked on its own.
bool graphical_display_found(std::string qt_plugins = {});

} // namespace tappaloo::app
