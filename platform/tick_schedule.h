#pragma once

// The timers' one schedule, which every back end owns and feeds with its time: the headless
// back end from its virtual clock, the Qt back end from a monotonic clock. A running timer's
// ticks fall due at start + k × interval; a tick that is late is still delivered, one handler
// call each, so that a timer's tick count follows the elapsed time and never drifts by
// accumulated lateness. A back end only wakes up for next_due() and calls deliver().

#include "platform/control.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

namespace tappaloo::platform {

class TickSchedule {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    // (Re)starts the wait: the first tick falls due one interval after now.
    void start(Timer& timer, TimePoint now);
    // Starts every running timer of a form that has just been loaded, in its definition order.
    void start_form(const Form& form, TimePoint now);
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

} // namespace tappaloo::platform
