#pragma once

// Page 1 of the main window: the count attack and its time gauge.

#include "platform/form.h"

#include <vector>

namespace tappaloo::count_attack {

class CountAttackPage {
public:
    CountAttackPage(platform::Form& form, platform::TabPage& page);
    CountAttackPage(const CountAttackPage&) = delete;
    CountAttackPage& operator=(const CountAttackPage&) = delete;

    platform::CommandButton& cmb_Start2;
    platform::CommandButton& cmb_Stop2;
    platform::CommandButton& cmb_Reset2;
    platform::CommandButton& cmb_Setting2;
    platform::CommandButton& cmb_exp_Count;

    // The page's controls in the order the keyboard focus moves through them.
    std::vector<platform::Control*> focus_order() const;

private:
    platform::Form& m_form;
};

} // namespace tappaloo::count_attack
