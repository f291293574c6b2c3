#pragma once

// The version window: product name and version beside the icon; it grows open on its timer.

#include "platform/runtime.h"

namespace tappaloo::windows {

class frm_Ver final : public platform::Form {
public:
    explicit frm_Ver(platform::Runtime& runtime);

    platform::CommandButton& Command1;

    void Command1_Click();
};

} // namespace tappaloo::windows
