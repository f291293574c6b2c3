#pragma once

// The explanation window: two panels of help text at the same place, a footer and CLOSE.

#include "platform/runtime.h"

namespace tappaloo::windows {

class frm_Exp final : public platform::Form {
public:
    explicit frm_Exp(platform::Runtime& runtime);

    platform::Frame& frm_exp_Time;
    platform::Frame& frm_exp_Count;
    platform::CommandButton& Command1;

    void Command1_Click();
};

} // namespace tappaloo::windows
