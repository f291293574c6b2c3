#pragma once

// The main window on the headless runtime, loaded and shown as at start-up.

#include "app/frm_Main.h"
#include "platform/headless/headless_runtime.h"

#include <gtest/gtest.h>

namespace tappaloo::testing_support {

class MainFixture : public ::testing::Test {
protected:
    MainFixture() { runtime.run(main); }

    platform::headless::HeadlessRuntime runtime;
    app::frm_Main main { runtime };
};

} // namespace tappaloo::testing_support
