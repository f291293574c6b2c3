// The Windows runtime's loop with real input: clicks queued while a handler holds the program
// up are taken in the order they were made against the ticks that fell due meanwhile.

#include "platform/win32/form_window.h"
#include "platform/win32/win32_runtime.h"
#include "tests/win32/send_input.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tappaloo::platform::win32 {
namespace {

struct ClickForm : Form {
    explicit ClickForm(Runtime& runtime)
        : Form("ClickForm", runtime, Rect { 1500, 1500, 3000, 2000 })
    {
        set_start_position(StartPosition::Fixed);
    }
    CommandButton& button = add<CommandButton>("button", *this, Rect { 300, 300, 2400, 1400 });
    Timer& timer = add<Timer>("timer", *this);
};

// The first tick clicks, holds the program up past two more ticks of 200 ms and clicks again:
// the first click was made before those ticks, the second after them. (A loaded machine may
// hold it up past a third as well.)
TEST(Win32InputOrderTest, a_click_made_before_a_late_tick_goes_before_it)
{
    Win32Runtime runtime(GetModuleHandleW(nullptr));
    ClickForm form(runtime);
    std::vector<std::string> events;
    form.timer.on_timer = [&] {
        events.emplace_back("tick");
        if (events.size() > 1)
            return;
        HWND button = runtime.window(form)->widget(form.button);
        win32_testing::click(button);
        Sleep(500);
        win32_testing::click(button);
    };
    form.button.on_click = [&] {
        events.emplace_back("click");
        if (std::count(events.begin(), events.end(), "click") == 2)
            form.unload();
    };
    form.on_load = [&] { form.timer.set_interval(200); };
    runtime.run(form);

    ASSERT_GE(events.size(), 5u);
    std::vector<std::string> expected { "tick", "click" };
    expected.insert(expected.end(), events.size() - 3, "tick");
    expected.emplace_back("click");
    EXPECT_EQ(events, expected);
}

} // namespace
} // namespace tappaloo::platform::win32
