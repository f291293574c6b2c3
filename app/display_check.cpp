#include "app/display_check.h"

#include <cstdlib>
#include <string_view>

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

// A DISPLAY that names no running server, or one that refuses us, is no display: only a
// connection tells.
bool x_server_answers()
{
#if defined(TAPPALOO_X11_DISPLAY_CHECK)
    if (!variable_set("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
#else
    return false;
#endif
}

bool platform_available(std::string_view platform)
{
    std::string_view name = platform.substr(0, platform.find(':'));
    if (name == "xcb")
        return x_server_answers();
    if (name.starts_with("wayland"))
        return variable_set("WAYLAND_DISPLAY");
    return true;
}

} // namespace

bool graphical_display_found()
{
#if !defined(TAPPALOO_X11_DISPLAY_CHECK)
    // Systems whose windows need no display server of their own.
    return true;
#else
    const char* explicit_platform = std::getenv("QT_QPA_PLATFORM");
    if (explicit_platform == nullptr || *explicit_platform == '\0')
        return variable_set("WAYLAND_DISPLAY") || x_server_answers();
    std::string_view platforms(explicit_platform);
    while (!platforms.empty()) {
        auto end = platforms.find(';');
        if (auto platform = platforms.substr(0, end); !platform.empty() && platform_available(platform))
            return true;
        platforms = end == std::string_view::npos ? std::string_view() : platforms.substr(end + 1);
    }
    return false;
#endif
}

} // namespace tappaloo::app
