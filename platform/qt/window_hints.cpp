#include "platform/qt/window_hints.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace tappaloo::platform::qt {

namespace {

// The Motif window manager hints, as every X window manager that reads them knows them.
enum MotifFlag : std::uint32_t { motif_has_functions = 1,
                                 motif_has_decorations = 2 };
enum MotifFunction : std::uint32_t {
    motif_move = 4,
    motif_minimize = 8,
    motif_close = 32,
};
enum MotifDecoration : std::uint32_t {
    motif_border = 2,
    motif_title = 8,
    motif_menu = 16,
    motif_minimize_button = 32,
};

xcb_atom_t intern(xcb_connection_t* connection, std::string_view name)
{
    auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

void set_property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                  const std::vector<std::uint32_t>& values)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
}

} // namespace

WindowHints window_hints(BorderStyle style, bool minimize_button, bool taskbar_entry)
{
    WindowHints hints;
    hints.flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    // No window of the game can be resized or maximised; only a fixed single one can have a
    // minimise button. The system menu carries the close box where a window manager draws no
    // close button of its own.
    hints.motif_functions = motif_move | motif_close;
    hints.motif_decorations = motif_border | motif_title | motif_menu;
    switch (style) {
    case BorderStyle::FixedSingle:
        hints.flags |= Qt::Window | Qt::WindowSystemMenuHint;
        if (minimize_button) {
            hints.flags |= Qt::WindowMinimizeButtonHint;
            hints.motif_functions |= motif_minimize;
            hints.motif_decorations |= motif_minimize_button;
        }
        break;
    case BorderStyle::FixedDialog:
        hints.flags |= Qt::Dialog;
        break;
    case BorderStyle::FixedToolWindow:
        hints.flags |= Qt::Tool;
        break;
    }
    hints.skip_taskbar = !taskbar_entry;
    return hints;
}

void write_x11_hints(xcb_connection_t* connection, std::uint32_t window, const WindowHints& hints, bool with_type)
{
    xcb_atom_t motif = intern(connection, "_MOTIF_WM_HINTS");
    // Flags, functions, decorations, input mode, status.
    set_property(connection, window, motif, motif,
                 { motif_has_functions | motif_has_decorations, hints.motif_functions, hints.motif_decorations, 0, 0 });
    if (hints.skip_taskbar) {
        // Qt adds its own states (modal, ...) to these when it maps the window.
        set_property(connection, window, intern(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM,
                     { intern(connection, "_NET_WM_STATE_SKIP_TASKBAR") });
    }
    if (with_type) {
        std::vector<std::uint32_t> types;
        switch (hints.flags & Qt::WindowType_Mask) {
        case Qt::Dialog: types.push_back(intern(connection, "_NET_WM_WINDOW_TYPE_DIALOG")); break;
        case Qt::Tool: types.push_back(intern(connection, "_NET_WM_WINDOW_TYPE_UTILITY")); break;
        default: break;
        }
        types.push_back(intern(connection, "_NET_WM_WINDOW_TYPE_NORMAL"));
        set_property(connection, window, intern(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, types);
    }
    xcb_flush(connection);
}

bool native_wayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool shown_by_wayland_compositor()
{
    if (native_wayland())
        return true;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    // XWayland before 23.1 has no extension of its own; the Wayland session's variable tells.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return true;
    // The server's answer does not change while the program runs.
    static const bool xwayland = [connection = x11->connection()] {
        constexpr std::string_view name = "XWAYLAND";
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
            connection, xcb_query_extension(connection, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
        bool present = reply && reply->present;
        free(reply);
        return present;
    }();
    return xwayland;
}

void apply_x11_hints(QWidget& window, const WindowHints& hints)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    write_x11_hints(x11->connection(), static_cast<std::uint32_t>(window.winId()), hints, false);
}

} // namespace tappaloo::platform::qt
