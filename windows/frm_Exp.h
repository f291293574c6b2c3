#pragma once

// The explanation window: two panels of help text at the same place, a footer and CLOSE.

#include "platform/runtime.h"

namespace tappaloo::windows {

class frm_Exp final : public platform::Form {
public:
    explicit frm_Exp(platform::Runtime& runtime);

    // Both panels are hidden in the definition; the opening handler shows one of them.
    platform::Frame& frm_exp_Time;
    platform::Label& Label1;
    platform::Label& Label2;
    platform::Label& Label3;
    platform::Label& Label4;
    platform::Label& Label5;
    platform::Label& Label6;
    platform::Label& Label7;
    platform::Label& Label8;
    platform::Label& Label9;

    platform::Frame& frm_exp_Count;
    platform::Label& Label18;
    platform::Label& Label17;
    platform::Label& Label16;
    platform::Label& Label15;
    platform::Label& Label14;
    platform::Label& Label13;
    platform::Label& Label12;
    platform::Label& Label11;
    platform::Label& Label10;

    platform::Label& Label20;
    platform::Label& Label19;          // red, two lines
    platform::CommandButton& Command1; // the only control that takes the focus

    void Command1_Click();
};

} // namespace tappaloo::windows
