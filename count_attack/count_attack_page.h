#pragma once

// Page 1 of the main window: the count attack and its time gauge.

#include "counters/digit_bar_counter.h"
#include "platform/form.h"

#include <cstdint>

#include <vector>

namespace tappaloo::count_attack {

class CountAttackPage {
public:
    CountAttackPage(platform::Form& form, platform::TabPage& page);
    CountAttackPage(const CountAttackPage&) = delete;
    CountAttackPage& operator=(const CountAttackPage&) = delete;

    // In the order of the window definition, which is also the drawing order: Shape2 lies over
    // Label6.
    platform::Frame& Frame1;
    platform::Label& Label6; // the gauge box, 6000 twips long
    platform::Shape& Shape2; // the gauge bar; only its width ever changes
    platform::Timer& Timer2; // the gauge timer
    platform::Frame& Frame2;
    platform::Label& Label7;
    platform::ProgressBar& pgb_Hand;
    platform::Label& Label8;
    platform::ProgressBar& pgb_Ten;
    platform::Label& Label9;
    platform::ProgressBar& pgb_One;
    platform::Line& Line1;
    platform::Label& Label10;
    platform::Label& Label11; // the click total, quoted by the record message
    platform::CommandButton& cmb_Start2;
    platform::CommandButton& cmb_Stop2;
    platform::CommandButton& cmb_Reset2;
    platform::Frame& frm_Setting2;
    platform::Label& Label12;
    platform::ComboBox& Combo3;             // the amplification value
    platform::CommandButton& cmb_Setting2;  // the settings toggle: its caption is its state
    platform::CommandButton& cmb_exp_Count; // wired by the main window

    void cmb_Setting2_Click();
    void cmb_Start2_Click();
    void cmb_Stop2_Click();
    void cmb_Reset2_Click();
    void Timer2_Timer();

    // The page's controls in the order the keyboard focus moves through them.
    std::vector<platform::Control*> focus_order() const;

private:
    // The amplification value of a locked field, which the toggle has already accepted.
    std::int32_t locked_amplification_value() const;

    platform::Form& m_form;
    // The click counter: a view of pgb_One, pgb_Ten and pgb_Hand, which hold its whole state.
    counters::DigitBarCounter m_clicks;
};

} // namespace tappaloo::count_attack
