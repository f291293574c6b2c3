#pragma once

// The timers' own schedule on a monotonic clock. A running timer's ticks fall due at
// start + k × interval; a tick that is late is still delivered, one handler call each, so that
// a timer's tick count follows the elapsed time and never drifts by accumulated lateness.

#include "platform/control.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

namespace tappaloo::platform::qt {

class TickSchedule {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    // (Re)starts the wait: the first tick falls due one interval after now.
    void start(Timer& timer, TimePoint now);
    void stop(const Timer& timer);
    void stop_form(const Form& form);
    void clear();

    bool running(const Timer& timer) const;
    std::optional<TimePoint> due(const Timer& timer) const;
    // The earliest tick that can be delivered: a timer whose handler runs is left out, since
    // its handler is never re-entered by its own tick.
    std::optional<TimePoint> next_due() const;

    // Delivers, in time order, every tick due by now of a timer whose handler is not running;
    // ties go in the order the timers started. Each timer's next tick is booked before its
    // handler runs, so a handler that restarts or stops its timer overrides the booking.
    // Re-entrant: a handler may open a nested event loop that delivers other timers' ticks.
    // Returns the number of handler calls.
    int deliver(TimePoint now);

private:
    struct Entry {
        TimePoint due;
        std::uint64_t started;
    };

    Timer* earliest(std::optional<TimePoint> by) const;

    std::map<Timer*, Entry> m_entries;
    std::uint64_t m_started = 0;
};

} // namespace tappaloo::platform::qt
