#pragma once

// The two pages' state tables, written out on their own so that a page's derivation of its
// state (page_state) is held against a separate transcription rather than against itself. The
// page tests, the invariants and the explorers all read these rows.

#include "count_attack/page_state.h"
#include "resources/texts.h"
#include "time_attack/page_state.h"

#include <string_view>

namespace tappaloo::testing_support {

struct TimeAttackStateRow {
    time_attack::PageState state;
    std::string_view toggle_caption; // Command7
    bool toggle;                     // Command7
    bool settings;                   // Combo6, Frame4 and Label13 alike
    bool click;                      // Command6
    bool stop;                       // Command4
    bool reset;                      // Command5
    bool stopwatch_running;          // Timer3 at 60 ms; stopped at 0
};

inline constexpr TimeAttackStateRow time_attack_states[] = {
    { time_attack::PageState::Open, texts::toggle_open, true, true, false, false, false, false },
    { time_attack::PageState::Ready, texts::toggle_locked, true, false, true, false, false, false },
    { time_attack::PageState::Running, texts::toggle_locked, false, false, true, true, false, true },
    { time_attack::PageState::Overflowed, texts::toggle_locked, false, false, true, true, false, false },
    { time_attack::PageState::Stopped, texts::toggle_locked, false, false, false, false, true, false },
    { time_attack::PageState::Finished, texts::toggle_locked, false, true, false, false, true, false },
};

struct CountAttackStateRow {
    count_attack::PageState state;
    std::string_view toggle_caption; // cmb_Setting2
    bool toggle;                     // cmb_Setting2
    bool setting;                    // Combo3, Label12 and frm_Setting2 alike
    bool start;                      // cmb_Start2
    bool stop;                       // cmb_Stop2
    bool reset;                      // cmb_Reset2
    bool gauge_running;              // Timer2 at the amplification value; stopped at 0
};

inline constexpr CountAttackStateRow count_attack_states[] = {
    { count_attack::PageState::Open, texts::toggle_open, true, true, false, false, false, false },
    { count_attack::PageState::Ready, texts::toggle_locked, true, false, true, false, false, false },
    { count_attack::PageState::Running, texts::toggle_locked, false, false, true, true, false, true },
    { count_attack::PageState::Ended, texts::toggle_locked, false, false, false, false, true, false },
};

// The row of a state; nullptr for the state none, which has no row.
inline const TimeAttackStateRow* state_row(time_attack::PageState state)
{
    for (const auto& row : time_attack_states) {
        if (row.state == state)
            return &row;
    }
    return nullptr;
}

inline const CountAttackStateRow* state_row(count_attack::PageState state)
{
    for (const auto& row : count_attack_states) {
        if (row.state == state)
            return &row;
    }
    return nullptr;
}

} // namespace tappaloo::testing_support
