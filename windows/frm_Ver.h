#pragma once

// The version window: product name and version beside the icon; it grows open on its timer.

#include "platform/runtime.h"

namespace tappaloo::windows {

class frm_Ver final : public platform::Form {
public:
    explicit frm_Ver(platform::Runtime& runtime);

    // The outer size beyond which the window stops growing, frame and caption bar included.
    static constexpr float width_limit = 5025;
    static constexpr float height_limit = 1950;
    static constexpr float growth_step = 100;

    platform::Image& Image1;
    platform::Label& Label1;           // product line
    platform::CommandButton& Command1; // OK, the only control that takes the focus
    platform::Label& Label2;           // rights line
    platform::Label& Label3;           // author line
    platform::Label& Label7;
    platform::Label& Label9;
    platform::Label& Label5; // e-mail address
    platform::Label& Label4;
    platform::Label& Label8;
    platform::Label& Label6; // homepage address
    platform::Timer& Timer1;

    void Form_Load();
    void Form_Unload(bool& cancel);
    void Timer1_Timer();
    void Command1_Click();
};

} // namespace tappaloo::windows
