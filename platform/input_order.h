#pragma once

// Input against ticks: input the player made at or before a tick's due time is handled before
// that tick, input made later comes after it. A program that has fallen behind its input then
// still counts every click made before a gauge ran out, and none made after. Windows stamps its
// input with the system's millisecond count (GetTickCount), which wraps every 49.7 days.

#include "platform/tick_schedule.h"

#include <cstdint>

namespace tappaloo::platform {

// The latest moment whose ticks go before input stamped `stamp`, when the millisecond count
// reads `count` and the schedule's clock `now`: deliver(ticks_before_input(...)) then dispatch
// the input. A stamp ahead of the count (a clock that slipped) counts as made now.
TickSchedule::TimePoint ticks_before_input(std::uint32_t stamp, std::uint32_t count, TickSchedule::TimePoint now);

} // namespace tappaloo::platform
