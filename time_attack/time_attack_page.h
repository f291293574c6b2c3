#pragma once

// Page 0 of the main window: the time attack and its stopwatch.

#include "platform/form.h"

#include <vector>

namespace tappaloo::time_attack {

class TimeAttackPage {
public:
    TimeAttackPage(platform::Form& form, platform::TabPage& page);
    TimeAttackPage(const TimeAttackPage&) = delete;
    TimeAttackPage& operator=(const TimeAttackPage&) = delete;

    platform::CommandButton& cmb_exp_Time;

    // The page's controls in the order the keyboard focus moves through them.
    std::vector<platform::Control*> focus_order() const;

private:
    platform::Form& m_form;
};

} // namespace tappaloo::time_attack
