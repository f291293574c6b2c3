/*
 * Finds the sizes of the borders a window manager puts around a window, either ahead of showing it
 * or from the window as it stands. The estimate opens an X connection of its own, creates a probe
 * window that is never mapped, sends the request and waits for the answer to arrive as a property;
 * frame_estimate keeps the outcome by hints. The report goes through Qt's connection and only
 * reads. In both, zero margins mean that there is known to be no frame, while nullopt means that
 * the frame is unknown, so the two must not be merged.
 */
#include "platform/qt/frame_extents.h"

#include "platform/qt/window_hints.h"

#include <QGuiApplication>
#include <QScreen>

#include <X11/Xlib.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

namespace tappaloo::platform::qt {

namespace {

// The window manager answers at once; a window manager that does not answer within this time
// is taken for one that cannot tell.
constexpr std::chrono::milliseconds answer_wait { 250 };

// XCB hands out replies and events as malloc'd blocks that the caller must release with free, not
// delete.
template<class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t intern(xcb_connection_t* connection, std::string_view name)
{
    // The 0 (only_if_exists) has the server create a missing atom, so NONE comes back only when
    // the request itself fails.
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::vector<std::uint32_t> read_property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr),
        &std::free);
    // A property that is not set comes back as a valid reply of format 0, so absence, failure and
    // a wrong type all end as an empty vector.
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    // The value length is in bytes: 16 bytes give 4 values. They are copied out, since the reply
    // is freed on return.
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return { values, values + xcb_get_property_value_length(reply.get()) / 4 };
}

// Whether some client manages the screen's windows: a window manager is the one that redirects
// the root window's requests.
bool window_manager_runs(xcb_connection_t* connection, xcb_window_t root)
{
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr), &std::free);
    // all_event_masks joins the masks of all clients, so another client's selection shows here. A
    // failed query counts as a running manager: callers then go on asking instead of reporting
    // zero margins.
    return !attributes || (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
}

bool supported(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t atom)
{
    for (std::uint32_t each : read_property(connection, root, intern(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM)) {
        if (each == atom)
            return true;
    }
    return false;
}

// Waits for the window manager to set the window's _NET_FRAME_EXTENTS; false after answer_wait.
bool wait_for_property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    auto deadline = std::chrono::steady_clock::now() + answer_wait;
    for (;;) {
        // Queued events are drained before poll: an earlier wait for a reply may already have read
        // the notification off the socket, and poll would not see it there. Events that do not
        // match are dropped, so the connection must be one that nobody else reads events from.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            Reply<xcb_generic_event_t> held(event, &std::free);
            // The top bit only marks an event sent by another client; the mask removes it before
            // the comparison.
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                continue;
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (notify->window == window && notify->atom == property && notify->state == XCB_PROPERTY_NEW_VALUE)
                return true;
        }
        // Rounded up, so that 0.4 ms left becomes a wait of 1 ms and not a zero timeout that ends
        // the wait early.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection))
            return false;
        pollfd descriptor { xcb_get_file_descriptor(connection), POLLIN, 0 };
        // The result is not needed: after an event, a timeout or an interruption the loop looks at
        // the queue and the deadline again.
        poll(&descriptor, 1, static_cast<int>(left.count()));
    }
}

std::optional<QMargins> ask_window_manager(const char* display, const WindowHints& hints)
{
    int screen_number = 0;
    // xcb_connect returns an object even when it fails, and that too must be disconnected; the
    // holder does so on every return path.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> held(xcb_connect(display, &screen_number), &xcb_disconnect);
    xcb_connection_t* connection = held.get();
    if (xcb_connection_has_error(connection))
        return std::nullopt;
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The display string chooses the screen: for screen 1 of two the iterator steps once and rem
    // drops from 2 to 1. When rem reaches 0, data is no longer a valid screen.
    for (int i = 0; i < screen_number && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem <= 0)
        return std::nullopt;
    const xcb_screen_t* screen = screens.data;
    if (!window_manager_runs(connection, screen->root))
        return QMargins();
    xcb_atom_t request = intern(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!supported(connection, screen->root, request))
        return std::nullopt;

    // A window with the hints the real one will have, of a fixed size as every window of the
    // game is; the window manager frames it as it would frame the real one.
    xcb_window_t window = xcb_generate_id(connection);
    // Property changes are selected as the window is created, before the request goes out, so the
    // answer cannot arrive unnoticed.
    std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    constexpr std::uint32_t min_size = 16, max_size = 32;
    std::vector<std::uint32_t> size_hints(18, 0);
    size_hints[0] = min_size | max_size;
    // Fields 5 and 6 are the least width and height, 7 and 8 the greatest; all equal the created
    // size of 100, which makes the window unresizable. Field 0 says which of them count.
    size_hints[5] = size_hints[7] = 100;
    size_hints[6] = size_hints[8] = 100;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        static_cast<std::uint32_t>(size_hints.size()), size_hints.data());
    write_x11_hints(connection, window, hints, true);

    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    // Sent to the root with the substructure masks, the message reaches the window manager, which
    // has redirection selected there; message.window tells it which window is meant. The hints are
    // written earlier, so they are in place when it reads them.
    xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    xcb_atom_t extents = intern(connection, "_NET_FRAME_EXTENTS");
    std::optional<QMargins> frame;
    if (wait_for_property(connection, window, extents)) {
        // Left, right, top, bottom.
        auto values = read_property(connection, window, extents, XCB_ATOM_CARDINAL);
        // QMargins takes left, top, right, bottom, so the middle values swap: 1, 2, 24, 3 becomes
        // left 1, top 24, right 2, bottom 3.
        if (values.size() == 4)
            frame = QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]), static_cast<int>(values[1]),
                             static_cast<int>(values[3]));
    }
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    return frame;
}

} // namespace

// Asking the window manager blocks the caller, for up to answer_wait on top of the round trips to
// the server.
std::optional<QMargins> frame_estimate(const WindowHints& hints)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return std::nullopt;
    // One display for the program's life: each kind of hints is asked about once, answered or not.
    static std::map<std::tuple<int, std::uint32_t, std::uint32_t>, std::optional<QMargins>> known;
    auto key = std::make_tuple(static_cast<int>(hints.flags), hints.motif_functions, hints.motif_decorations);
    if (auto it = known.find(key); it != known.end())
        return it->second;
    std::optional<QMargins>& frame = known[key] = ask_window_manager(XDisplayString(x11->display()), hints);
    if (!frame)
        return frame;
    // The window manager counts device pixels; the window, as QWindow::frameMargins does,
    // counts Qt's (device pixels divided by the screen's ratio).
    QScreen* screen = QGuiApplication::primaryScreen();
    qreal ratio = screen ? screen->devicePixelRatio() : 1;
    // Each side is rounded by itself: at a ratio of 1.5, 36 device pixels become 24 and 1 becomes
    // 1.
    auto scaled = [ratio](int pixels) { return qRound(pixels / ratio); };
    return QMargins(scaled(frame->left()), scaled(frame->top()), scaled(frame->right()), scaled(frame->bottom()));
}

std::optional<QMargins> reported_frame(const QWindow& window)
{
    if (native_wayland()) {
        QMargins drawn_by_qt = window.frameMargins();
        return drawn_by_qt.isNull() ? std::nullopt : std::optional(drawn_by_qt);
    }
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return window.frameMargins();
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen && !window_manager_runs(connection, screen->root))
        return QMargins();
    // Qt reads the same property for frameMargins, and scales it to its pixels.
    auto extents = read_property(connection, static_cast<xcb_window_t>(window.winId()),
                                 intern(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    // The property serves only as a test that the window manager has spoken; the margins returned
    // are Qt's own.
    if (extents.size() != 4)
        return std::nullopt;
    return window.frameMargins();
}

} // namespace tappaloo::platform::qt
