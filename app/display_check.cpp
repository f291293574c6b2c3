#include "app/display_check.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#if defined(TAPPALOO_X11_DISPLAY_CHECK)
#include <xcb/xcb.h>
#endif

namespace tappaloo::app {

namespace {

bool variable_set(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

DisplayCheck::DisplayCheck()
{
#if !defined(TAPPALOO_X11_DISPLAY_CHECK)
    // Systems whose windows need no display server of their own.
    m_found = true;
#else
    const char* explicit_platform = std::getenv("QT_QPA_PLATFORM");
    if (explicit_platform == nullptr || *explicit_platform == '\0') {
        m_found = variable_set("WAYLAND_DISPLAY") || x_server_answers();
        return;
    }
    std::string_view platforms(explicit_platform);
    while (!platforms.empty() && !m_found) {
        auto platform = platforms.substr(0, platforms.find(';'));
        m_found = !platform.empty() && platform_available(platform);
        platforms.remove_prefix(std::min(platforms.size(), platform.size() + 1));
    }
#endif
}

DisplayCheck::~DisplayCheck()
{
    release();
}

void DisplayCheck::release()
{
#if defined(TAPPALOO_X11_DISPLAY_CHECK)
    if (m_connection)
        xcb_disconnect(m_connection);
#endif
    m_connection = nullptr;
}

// A DISPLAY that names no running server, or one that refuses us, is no display: only a
// connection tells.
bool DisplayCheck::x_server_answers()
{
#if defined(TAPPALOO_X11_DISPLAY_CHECK)
    if (m_connection)
        return true;
    if (!variable_set("DISPLAY"))
        return false;
    // An X server that is there can still drop a connection now and then (Xvfb drops about one
    // in ten that comes right after another client hung up): a few tries tell it from none.
    constexpr int tries = 5;
    for (int attempt = 1; attempt <= tries; ++attempt) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection) == 0) {
            m_connection = connection;
            return true;
        }
        xcb_disconnect(connection);
        if (attempt < tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
#else
    return false;
#endif
}

bool DisplayCheck::platform_available(std::string_view platform)
{
    std::string_view name = platform.substr(0, platform.find(':'));
    if (name == "xcb")
        return x_server_answers();
    if (name.starts_with("wayland"))
        return variable_set("WAYLAND_DISPLAY");
    return true;
}

bool graphical_display_found()
{
    return DisplayCheck().found();
}

} // namespace tappaloo::app
