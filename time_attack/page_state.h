#pragma once

// The state of the time-attack page, derived from its controls whenever it is asked for; the
// page itself never stores it.

#include "time_attack/time_attack_page.h"

#include <string_view>

namespace tappaloo::time_attack {

enum class PageState {
    None,       // the controls match no state of the page: a fault
    Open,       // the target can be chosen
    Ready,      // the target is locked, no click yet
    Running,    // clicks count and the stopwatch runs
    Overflowed, // the stopwatch stopped itself at ten minutes; clicks still count
    Stopped,    // STOP ended the measurement; only RESET goes on
    Finished,   // the target was reached and the record shown; only RESET goes on
};

PageState page_state(const TimeAttackPage& page);
std::string_view state_name(PageState state);

} // namespace tappaloo::time_attack
