#include "platform/input_order.h"

#include <algorithm>

namespace tappaloo::platform {

TickSchedule::TimePoint ticks_before_input(std::uint32_t stamp, std::uint32_t count, TickSchedule::TimePoint now)
{
    // Unsigned subtraction reads the age across the count's wrap.
    auto age = static_cast<std::int32_t>(count - stamp);
    TickSchedule::TimePoint made = now - std::chrono::milliseconds(std::max(age, 0));
    // A tick due at the very moment the input was made goes after it.
    return made - TickSchedule::Clock::duration(1);
}

bool usable_stamp(std::uint32_t stamp, std::uint32_t count, std::chrono::milliseconds running)
{
    auto age = static_cast<std::int32_t>(count - stamp);
    return stamp != 0 && age >= 0 && age <= running.count();
}

} // namespace tappaloo::platform
