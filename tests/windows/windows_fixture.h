#pragma once

// The main window on the headless runtime, with the player's ways of opening the explanation and
// the version window. The test plays the opened window inside `while_open`; whatever is still
// open when it returns is closed by its close box.

#include "tests/support/main_fixture.h"
#include "windows/frm_Exp.h"
#include "windows/frm_Ver.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tappaloo::windows {

enum class Opener {
    TimeExplanation,  // cmb_exp_Time on page 0
    CountExplanation, // cmb_exp_Count on page 1
    Version,          // cmb_Ver
};

inline std::string opener_name(Opener opener)
{
    switch (opener) {
    case Opener::TimeExplanation: return "cmb_exp_Time";
    case Opener::CountExplanation: return "cmb_exp_Count";
    case Opener::Version: return "cmb_Ver";
    }
    return "?";
}

inline void PrintTo(Opener opener, std::ostream* out)
{
    *out << opener_name(opener);
}

class WindowsFixture : public testing_support::MainFixture {
protected:
    // Presses the opener as a player would (bringing its page to the front first) and runs
    // while_open on the modal window. Returns how many windows were shown modally.
    int open(Opener opener, const std::function<void(platform::Form&)>& while_open)
    {
        int shown = 0;
        runtime.on_modal = [&](platform::Form& form) {
            ++shown;
            if (while_open)
                while_open(form);
        };
        switch (opener) {
        case Opener::TimeExplanation:
            EXPECT_TRUE(runtime.select_tab(main.SSTab1, 0));
            EXPECT_TRUE(runtime.click(main.time_page.cmb_exp_Time));
            break;
        case Opener::CountExplanation:
            EXPECT_TRUE(runtime.select_tab(main.SSTab1, 1));
            EXPECT_TRUE(runtime.click(main.count_page.cmb_exp_Count));
            break;
        case Opener::Version:
            EXPECT_TRUE(runtime.click(main.cmb_Ver));
            break;
        }
        runtime.on_modal = nullptr;
        return shown;
    }

    void open_explanation(Opener opener, const std::function<void(frm_Exp&)>& while_open)
    {
        EXPECT_EQ(open(opener, [&](platform::Form& form) {
                      auto* exp = dynamic_cast<frm_Exp*>(&form);
                      ASSERT_NE(exp, nullptr) << "the modal window is " << form.name();
                      while_open(*exp);
                  }),
                  1);
    }

    void open_version(const std::function<void(frm_Ver&)>& while_open)
    {
        EXPECT_EQ(open(Opener::Version, [&](platform::Form& form) {
                      auto* ver = dynamic_cast<frm_Ver*>(&form);
                      ASSERT_NE(ver, nullptr) << "the modal window is " << form.name();
                      while_open(*ver);
                  }),
                  1);
    }
};

// The names of the controls that the player can see, in the order of the window's definition.
inline std::vector<std::string> shown_controls(const platform::Form& form)
{
    std::vector<std::string> names;
    for (const auto* control : form.controls()) {
        if (control->is_shown())
            names.push_back(control->name());
    }
    return names;
}

} // namespace tappaloo::windows
