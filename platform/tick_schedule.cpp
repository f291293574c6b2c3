/*
 * Keeps one entry per started timer, with its next due time and a start number, and turns passed
 * time into handler calls. deliver() asks earliest() for the next eligible entry, books that
 * timer's following tick and fires it, until nothing is due. next_due() makes the same choice
 * without a time limit.
 */
#include "platform/tick_schedule.h"

#include "platform/form.h"

namespace tappaloo::platform {

void TickSchedule::start(Timer& timer, TimePoint now)
{
    // A restart replaces the entry and takes a new start number, so among equal due times the
    // restarted timer goes last.
    m_entries[&timer] = { now + std::chrono::milliseconds(timer.interval()), m_started++ };
}

void TickSchedule::start_form(const Form& form, TimePoint now)
{
    for (Timer* timer : form.timers()) {
        if (timer->interval() > 0)
            start(*timer, now);
    }
}

void TickSchedule::stop(const Timer& timer)
{
    m_entries.erase(const_cast<Timer*>(&timer));
}

void TickSchedule::stop_form(const Form& form)
{
    std::erase_if(m_entries, [&](const auto& entry) { return &entry.first->form() == &form; });
}

void TickSchedule::clear()
{
    m_entries.clear();
}

bool TickSchedule::running(const Timer& timer) const
{
    return m_entries.contains(const_cast<Timer*>(&timer));
}

std::optional<TickSchedule::TimePoint> TickSchedule::due(const Timer& timer) const
{
    auto it = m_entries.find(const_cast<Timer*>(&timer));
    if (it == m_entries.end())
        return std::nullopt;
    return it->second.due;
}

Timer* TickSchedule::earliest(std::optional<TimePoint> by) const
{
    Timer* best = nullptr;
    const Entry* best_entry = nullptr;
    for (const auto& [timer, entry] : m_entries) {
        if (timer->firing() || (by && entry.due > *by))
            continue;
        if (!best_entry || entry.due < best_entry->due
            || (entry.due == best_entry->due && entry.started < best_entry->started)) {
            best = timer;
            best_entry = &entry;
        }
    }
    return best;
}

std::optional<TickSchedule::TimePoint> TickSchedule::next_due() const
{
    Timer* timer = earliest(std::nullopt);
    if (!timer)
        return std::nullopt;
    return m_entries.at(timer).due;
}

int TickSchedule::deliver(TimePoint now)
{
    int calls = 0;
    // The entry is looked up afresh every round: a handler may stop, restart or destroy any
    // timer, its own included.
    while (Timer* timer = earliest(now)) {
        // Counting from the old due time, not from now, keeps the rhythm: at interval 100 with a
        // tick due at 100, a call at 350 delivers 100, 200 and 300 and leaves 400 booked.
        m_entries[timer].due += std::chrono::milliseconds(timer->interval());
        if (timer->fire())
            ++calls;
    }
    return calls;
}

} // namespace tappaloo::platform
