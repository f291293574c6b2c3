#pragma once

// A compositor as far as a client's first look sees one: a libwayland-server display on a
// socket of the test's own, run on a thread of its own, that answers round trips and announces
// the globals it is given by name (no client binds them: only their names are looked at).

#include <wayland-server.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tappaloo::testing_support {

class FakeCompositor {
public:
    explicit FakeCompositor(const std::string& socket, const std::vector<std::string>& globals = {})
        : m_display(wl_display_create())
        , m_wake(eventfd(0, EFD_CLOEXEC))
    {
        for (const std::string& name : globals) {
            auto& global = m_globals.emplace_back(std::make_unique<Global>());
            global->name = name;
            global->interface.name = global->name.c_str();
            global->interface.version = 1;
            wl_global_create(m_display, &global->interface, 1, nullptr, &FakeCompositor::bound);
        }
        if (m_wake < 0 || wl_display_add_socket(m_display, socket.c_str()) != 0)
            return;
        // A write to the event fd ends the loop from another thread.
        m_woken = wl_event_loop_add_fd(wl_display_get_event_loop(m_display), m_wake, WL_EVENT_READABLE,
                                       &FakeCompositor::woken, m_display);
        m_thread = std::thread([this] { wl_display_run(m_display); });
    }
    ~FakeCompositor()
    {
        if (m_thread.joinable()) {
            std::uint64_t one = 1;
            if (write(m_wake, &one, sizeof one) == sizeof one)
                m_thread.join();
            else
                m_thread.detach();
        }
        // The display's loop frees only the sources of its own, not the ones added to it.
        if (m_woken)
            wl_event_source_remove(m_woken);
        wl_display_destroy(m_display);
        if (m_wake >= 0)
            close(m_wake);
    }
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;
    bool runs() const { return m_thread.joinable(); }

private:
    // An interface known by its name alone: no requests, no events.
    struct Global {
        std::string name;
        wl_interface interface {
        };
    };

    static void bound(wl_client* /*client*/, void* /*data*/, std::uint32_t /*version*/, std::uint32_t /*id*/) {}

    static int woken(int /*fd*/, std::uint32_t /*mask*/, void* display)
    {
        wl_display_terminate(static_cast<wl_display*>(display));
        return 0;
    }

    wl_display* m_display;
    int m_wake;
    std::vector<std::unique_ptr<Global>> m_globals; // their interfaces must outlive the display
    wl_event_source* m_woken = nullptr;
    std::thread m_thread;
};

} // namespace tappaloo::testing_support
