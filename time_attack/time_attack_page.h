#pragma once

// Page 0 of the main window: the time attack and its stopwatch.
//
// The player locks a target with the settings toggle Command7 and clicks Command6 that many
// times; the first click starts the stopwatch Timer3, and the click that leaves no clicks to go
// shows the record. All state is in the controls: the two digit-bar rows only wrap their bars.

#include "counters/digit_bar_counter.h"
#include "platform/form.h"

#include <vector>

namespace tappaloo::time_attack {

// The stopwatch's interval in milliseconds; ten ticks make one stopwatch second.
inline constexpr int stopwatch_interval = 60;

class TimeAttackPage {
public:
    TimeAttackPage(platform::Form& form, platform::TabPage& page);
    TimeAttackPage(const TimeAttackPage&) = delete;
    TimeAttackPage& operator=(const TimeAttackPage&) = delete;

    // In the order of the window definition, which is also the drawing order: pgb_Min is drawn
    // over Shape3.
    platform::Frame& Frame5; // the click counter
    platform::Label& Label24;
    platform::ProgressBar& pgb_Mil2;
    platform::Label& Label23;
    platform::ProgressBar& pgb_Sen2;
    platform::Label& Label18;
    platform::ProgressBar& pgb_Hand2;
    platform::Label& Label17;
    platform::ProgressBar& pgb_Ten2;
    platform::Label& Label16;
    platform::ProgressBar& pgb_One2;
    platform::Line& Line2;
    platform::Label& Label15;
    platform::Label& Label14; // the remaining count; the finish test reads it back
    platform::Frame& Frame6;  // the stopwatch
    platform::Timer& Timer3;  // interval 60 while the stopwatch runs, 0 while it is stopped
    platform::Shape& Shape3;  // never changes
    platform::ProgressBar& pgb_Min;
    platform::Label& Label19;
    platform::ProgressBar& pgb_Sec;
    platform::Label& Label20;
    platform::ProgressBar& pgb_None;
    platform::ProgressBar& pgb_None2;
    platform::Line& Line3;
    platform::Label& Label21;
    platform::Label& Label22; // the total time, quoted by the record message
    platform::Label& Label26;
    platform::CommandButton& Command6; // the click button
    platform::CommandButton& Command4; // STOP
    platform::CommandButton& Command5; // RESET
    platform::Frame& Frame4;           // the settings group: Frame4, Label13 and Combo6
    platform::Label& Label13;
    platform::ComboBox& Combo6;            // the target
    platform::CommandButton& Command7;     // the settings toggle: its caption is its state
    platform::CommandButton& cmb_exp_Time; // wired by the main window

    void Command7_Click();
    void Command6_Click();
    void Command4_Click();
    void Command5_Click();
    void Timer3_Timer();

    // The time-attack click counter and the stopwatch, over the bars above.
    const counters::DigitBarCounter& clicks() const { return m_clicks; }
    const counters::DigitBarCounter& stopwatch() const { return m_stopwatch; }

    // The page's controls in the order the keyboard focus moves through them.
    std::vector<platform::Control*> focus_order() const;

private:
    // Combo6, Frame4 and Label13 are always switched together, in that order.
    void set_settings_enabled(bool enabled);

    platform::Form& m_form;
    counters::DigitBarCounter m_clicks;
    counters::DigitBarCounter m_stopwatch;
};

} // namespace tappaloo::time_attack
