#include "platform/qt/x_event_marker.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace tappaloo::platform::qt {

XEventMarker::XEventMarker(xcb_connection_t* connection)
    : m_connection(connection)
{
    // An unmapped input-only window that nothing else looks at, with an atom of its own.
    constexpr std::string_view name = "_TAPPALOO_INPUT_MARK";
    auto cookie = xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(m_connection, cookie, nullptr)) {
        m_atom = reply->atom;
        std::free(reply);
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    if (!screen || m_atom == 0)
        return;
    m_window = xcb_generate_id(m_connection);
    const std::uint32_t values[] = { 1, XCB_EVENT_MASK_PROPERTY_CHANGE };
    xcb_create_window(m_connection, 0, m_window, screen->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_flush(m_connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XEventMarker::~XEventMarker()
{
    // The connection is the application's: without it, the window has gone with it.
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    if (m_window != 0) {
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
}

std::uint32_t XEventMarker::send()
{
    // Without a window the marker counts as back at once: the events are then taken in as
    // they have arrived.
    if (m_window == 0)
        return m_back;
    ++m_sent;
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, m_atom, XCB_ATOM_CARDINAL, 32, 1, &m_sent);
    xcb_flush(m_connection);
    return m_sent;
}

bool XEventMarker::nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/)
{
    if (m_window == 0 || type != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
    if (notify->window != m_window || notify->atom != m_atom)
        return false;
    ++m_back;
    return true;
}

} // namespace tappaloo::platform::qt
