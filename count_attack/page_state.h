#pragma once

// The state of the count-attack page, derived from its controls whenever it is asked for; the
// page itself never stores it.

#include "count_attack/count_attack_page.h"

#include <string_view>

namespace tappaloo::count_attack {

enum class PageState {
    None,    // the controls match no state of the page: a fault
    Open,    // the setting can be changed
    Ready,   // the setting is locked, no click yet
    Running, // clicks count and the gauge runs at the amplification value
    Ended,   // the gauge filled or STOP was pressed; the result stays until RESET
};

PageState page_state(const CountAttackPage& page);
std::string_view state_name(PageState state);

} // namespace tappaloo::count_attack
