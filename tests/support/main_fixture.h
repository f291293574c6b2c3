#pragma once

// The main window on the headless runtime, loaded and shown as at start-up.

#include "app/frm_Main.h"
#include "platform/headless/headless_runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tappaloo::testing_support {

class MainFixture : public ::testing::Test {
protected:
    MainFixture() { runtime.run(main); }

    // Where the focus goes at each of the given number of Tab presses, starting at from.
    std::vector<std::string> tab_walk(platform::Control& from, int presses)
    {
        main.set_focus(from);
        std::vector<std::string> walk;
        for (int i = 0; i < presses; ++i) {
            EXPECT_TRUE(runtime.press_key(main, platform::headless::Key::Tab));
            walk.push_back(main.focused() ? main.focused()->name() : "nothing");
        }
        return walk;
    }

    platform::headless::HeadlessRuntime runtime;
    app::frm_Main main { runtime };
};

} // namespace tappaloo::testing_support
