/*
 * Works out from the pages' controls how many ticks stay short of the stopwatch's overflow and the
 * gauge's end, and names what is left running or loaded after a quit.
 */
#include "tests/explore/world.h"

#include "count_attack/amplification_value.h"

#include <cmath>

namespace tappaloo::explore {

int ticks_to_overflow(const app::frm_Main& main)
{
    const auto& p = main.time_page;
    float ticks = p.pgb_None2.value() + 10 * p.pgb_None.value() + 10 * p.pgb_Sec.value() + 600 * p.pgb_Min.value();
    // From all bars at 0 this gives 5999; past the limit it stays at 0.
    return std::max(0, 6000 - static_cast<int>(ticks) - 1);
}

int ticks_to_full_gauge(const app::frm_Main& main)
{
    const auto& p = main.count_page;
    if (p.Timer2.interval() == 0)
        return 0;
    auto step = count_attack::parse_amplification_value(p.Combo3.text());
    if (!step)
        return 0;
    // At width 5990 with a step of 4, 2.5 rounds up to 3 ticks, so 2 still fall short.
    double ticks = std::ceil((6000.0 - static_cast<double>(p.Shape2.width())) / *step);
    return std::max(0, static_cast<int>(ticks) - 1);
}

std::string left_after_quit(const World& world)
{
    if (!world.runtime.ended())
        return "the program did not end";
    if (world.main.loaded())
        return "the main window is still loaded";
    for (const auto* timer : { &world.main.time_page.Timer3, &world.main.count_page.Timer2 }) {
        if (world.runtime.next_tick(*timer) >= 0)
            return timer->name() + " still ticks after the end";
    }
    return {};
}

} // namespace tappaloo::explore
