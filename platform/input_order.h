#pragma once

// Input against ticks: input the player made at or before a tick's due time is handled before
// that tick, input made later comes after it. A program that has fallen behind its input then
// still counts every click made before a gauge ran out, and none made after. Windows stamps its
// input with the system's millisecond count (GetTickCount), an X server with its clock's, on Linux
// the monotonic clock's milliseconds (CLOCK_MONOTONIC, as the ticks' steady clock); both wrap
// every 49.7 days.

#include "platform/tick_schedule.h"

#include <chrono>
#include <cstdint>

namespace tappaloo::platform {

// The latest moment whose ticks go before input stamped `stamp`, when the millisecond count
// reads `count` and the schedule's clock `now`: deliver(ticks_before_input(...)) then dispatch
// the input. A stamp ahead of the count (a clock that slipped) counts as made now.
TickSchedule::TimePoint ticks_before_input(std::uint32_t stamp, std::uint32_t count, TickSchedule::TimePoint now);

// Whether a stamp can tell when the input was made, read against the millisecond count `count`
// of a program that has run for `running`: 0 is no stamp, and one ahead of the count or older
// than the program comes from another clock. Input without a usable stamp is taken as made when
// the program gets to it, after every tick due by then.
bool usable_stamp(std::uint32_t stamp, std::uint32_t count, std::chrono::milliseconds running);

} // namespace tappaloo::platform
