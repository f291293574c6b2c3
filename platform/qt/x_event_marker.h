#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>

struct xcb_connection_t;

namespace tappaloo::platform::qt {

// The X server sends its events in order, so a change of a property on a window of our own
// comes back behind every event it sent before. Qt reads the events in a thread of its own and
// hands them to the GUI thread later: a round trip alone proves that they have left the server,
// not that Qt has dispatched them. Once the marker has come through Qt's queue, every earlier
// event has.
class XEventMarker final : public QAbstractNativeEventFilter {
public:
    explicit XEventMarker(xcb_connection_t* connection);
    ~XEventMarker() override;
    XEventMarker(const XEventMarker&) = delete;
    XEventMarker& operator=(const XEventMarker&) = delete;

    // Sends a marker; back(mark) is true once it has been dispatched.
    std::uint32_t send();
    bool back(std::uint32_t mark) const { return m_back >= mark; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    xcb_connection_t* m_connection;
    std::uint32_t m_window = 0;
    std::uint32_t m_atom = 0;
    std::uint32_t m_sent = 0;
    std::uint32_t m_back = 0;
};

} // namespace tappaloo::platform::qt
