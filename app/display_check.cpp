#include "app/display_check.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(TAPPALOO_X11_DISPLAY_CHECK)
#include <poll.h>
#include <wayland-client.h>
#include <xcb/xcb.h>
#endif

namespace tappaloo::app {

namespace {

bool variable_set(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

#if defined(TAPPALOO_X11_DISPLAY_CHECK)
// A compositor answers a round trip at once; one that has not answered in this time is hung.
constexpr std::chrono::milliseconds compositor_answer_wait { 3000 };

void sync_done(void* data, wl_callback* /*callback*/, std::uint32_t /*serial*/)
{
    *static_cast<bool*>(data) = true;
}

const wl_callback_listener sync_listener { sync_done };
#endif

} // namespace

DisplayCheck::DisplayCheck(std::string qt_plugins)
    : m_qt_plugins(std::move(qt_plugins))
{
#if !defined(TAPPALOO_X11_DISPLAY_CHECK)
    // Systems whose windows need no display server of their own.
    m_found = true;
#else
    const char* explicit_platform = std::getenv("QT_QPA_PLATFORM");
    if (explicit_platform == nullptr || *explicit_platform == '\0') {
        if (x_server_answers())
            m_platform = "xcb";
        else if (variable_set("WAYLAND_DISPLAY") && wayland_plugin_installed() && wayland_answers())
            m_platform = "wayland";
        m_found = !m_platform.empty();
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

// A socket whose compositor has gone refuses the connection; a compositor that is there answers
// a sync request.
bool DisplayCheck::wayland_answers() const
{
#if defined(TAPPALOO_X11_DISPLAY_CHECK)
    // A socket handed over by the parent is Qt's to take: connecting here would use it up.
    if (variable_set("WAYLAND_SOCKET"))
        return true;
    wl_display* display = wl_display_connect(std::getenv("WAYLAND_DISPLAY"));
    if (!display)
        return false;
    bool answered = false;
    wl_callback* callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &sync_listener, &answered);
    auto deadline = std::chrono::steady_clock::now() + compositor_answer_wait;
    while (!answered) {
        if (wl_display_dispatch_pending(display) < 0 || answered)
            break;
        if (wl_display_flush(display) < 0)
            break;
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd descriptor { wl_display_get_fd(display), POLLIN, 0 };
        int ready = poll(&descriptor, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0 && wl_display_dispatch(display) < 0)
            break;
    }
    wl_callback_destroy(callback);
    wl_display_disconnect(display);
    return answered;
#else
    return false;
#endif
}

// Qt's Wayland platform is a plugin of its own (a package of its own on Debian): without it Qt
// aborts on a Wayland display. Qt looks for platform plugins in these folders.
bool DisplayCheck::wayland_plugin_installed() const
{
    std::vector<std::filesystem::path> folders;
    auto add_list = [&folders](const char* variable, std::string_view below) {
        const char* value = std::getenv(variable);
        std::string_view list = value ? value : "";
        while (!list.empty()) {
            auto entry = list.substr(0, list.find(':'));
            if (!entry.empty())
                folders.push_back(std::filesystem::path(entry) / below);
            list.remove_prefix(std::min(list.size(), entry.size() + 1));
        }
    };
    add_list("QT_QPA_PLATFORM_PLUGIN_PATH", "");
    add_list("QT_PLUGIN_PATH", "platforms");
    if (!m_qt_plugins.empty())
        folders.push_back(std::filesystem::path(m_qt_plugins) / "platforms");
    for (const auto& folder : folders) {
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            std::string name = it->path().filename().string();
            if (name.starts_with("libqwayland") && name.ends_with(".so"))
                return true;
        }
    }
    return false;
}

bool DisplayCheck::platform_available(std::string_view platform)
{
    std::string_view name = platform.substr(0, platform.find(':'));
    if (name == "xcb")
        return x_server_answers();
    if (name.starts_with("wayland"))
        return variable_set("WAYLAND_DISPLAY") && wayland_plugin_installed() && wayland_answers();
    return true;
}

bool graphical_display_found(std::string qt_plugins)
{
    return DisplayCheck(std::move(qt_plugins)).found();
}

} // namespace tappaloo::app
