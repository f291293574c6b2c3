/*
 * Pins the exact order in which the page's handlers write to the window's controls. Each row
 * brings the page to a starting point, then runs one action while a WriteLog observes the window,
 * and the entries must equal the row's list. Message boxes go into the same list, so their place
 * among the writes is checked too. The free functions build the rows' steps as callables that act
 * through HandlerOrderTest.
 */
#include "tests/time_attack/time_attack_fixture.h"

#include "tests/support/named_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tappaloo::time_attack {
namespace {

// Every write to a control of the window, in order, as "name property value"; message boxes
// appear where they open. Setters that change nothing write nothing.
struct WriteLog : platform::ControlObserver {
    std::vector<std::string> writes;

    // Reads the new value back from the control, so it has to be called after each single change:
    // a carry shows as "pgb_One2 value 10" followed by "pgb_One2 value 0". A property without a
    // case here is dropped.
    void control_changed(platform::Control& control, platform::Property property) override
    {
        using platform::Property;
        std::string entry = control.name();
        switch (property) {
        case Property::Caption: entry += " caption " + control.caption(); break;
        case Property::Enabled: entry += control.enabled() ? " enabled" : " disabled"; break;
        // Bars hold floats; the cast to int logs "10" where std::to_string of a float would give
        // "10.000000".
        case Property::Value: {
            auto value = static_cast<platform::ProgressBar&>(control).value();
            entry += " value " + std::to_string(static_cast<int>(value));
            break;
        }
        case Property::Interval:
            entry += " interval " + std::to_string(static_cast<platform::Timer&>(control).interval());
            break;
        default: return;
        }
        writes.push_back(std::move(entry));
    }
};

// Declared ahead because OrderCase names the test class in its callables, while the test class
// takes OrderCase as its parameter.
class HandlerOrderTest;

struct OrderCase : testing_support::NamedRow {
    std::function<void(HandlerOrderTest&)> before; // brings the page to where the case starts
    std::function<void(HandlerOrderTest&)> action;
    std::vector<std::string> writes;
};

class HandlerOrderTest : public TimeAttackFixture, public testing::WithParamInterface<OrderCase> {
public:
    // These public wrappers exist because the step functions below are no members and cannot reach
    // the fixture's protected helpers.
    void lock_target(std::string_view target) { lock(target); }
    void clicks(int n) { click_times(n); }
    void wait_ticks(std::int64_t n) { runtime.advance(n * stopwatch_interval); }
    void press(std::string_view button) { ASSERT_TRUE(runtime.click(main.get<platform::CommandButton>(button))); }
    void choose(std::string_view target) { ASSERT_TRUE(runtime.choose(page.Combo6, target_index(target))); }
};

TEST_P(HandlerOrderTest, writes_the_controls_in_order)
{
    const auto& c = GetParam();
    c.before(*this);
    WriteLog log;
    runtime.on_message = [&](const platform::headless::Message& message) {
        log.writes.push_back("message " + message.text);
    };
    // Attached only once the starting point is reached, so that the writes of the set-up stay out
    // of the list.
    main.add_observer(log);
    c.action(*this);
    // The log is a local and goes before the fixture's window does, so the window must not keep it
    // as an observer.
    main.remove_observer(log);
    EXPECT_EQ(log.writes, c.writes);
}

void nothing(HandlerOrderTest&)
{
}

// The string is captured by value because the callable is stored in a row and runs after this
// function has returned.
auto choose(std::string target)
{
    return [target](HandlerOrderTest& t) { t.choose(target); };
}

auto lock(std::string target)
{
    return [target](HandlerOrderTest& t) { t.lock_target(target); };
}

// The clicks come before the wait because the first click starts the stopwatch. With "100", 1 and
// 5999 the page stands one tick short of ten minutes, so the next tick overflows.
auto lock_and_click(std::string target, int clicks, std::int64_t ticks = 0)
{
    return [target, clicks, ticks](HandlerOrderTest& t) {
        t.lock_target(target);
        t.clicks(clicks);
        t.wait_ticks(ticks);
    };
}

auto press(std::string button)
{
    return [button](HandlerOrderTest& t) { t.press(button); };
}

void tick(HandlerOrderTest& t)
{
    t.wait_ticks(1);
}

// 1111 clicks and 1111 ticks leave every bar but pgb_Mil2 above 0, so that RESET writes them all.
void stopped_with_every_place_set(HandlerOrderTest& t)
{
    // The target has to exceed 1111, or the clicks would finish the run before STOP is pressed.
    t.lock_target("2000");
    t.clicks(1);
    // 1111 ticks show as 111.1 seconds: pgb_Min 1, pgb_Sec 50, pgb_None 1 and pgb_None2 1.
    t.wait_ticks(1111);
    t.clicks(1110);
    t.press("Command4");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Handlers, HandlerOrderTest,
    testing::Values(
        OrderCase { "toggle_locks", choose("100"), press("Command7"),
                    { "Combo6 disabled", "Frame4 disabled", "Label13 disabled",
                      "Command7 caption 再 設 定 ！", "Command6 enabled", "Label14 caption 100" } },
        OrderCase { "toggle_unlocks", lock("100"), press("Command7"),
                    { "Combo6 enabled", "Frame4 enabled", "Label13 enabled",
                      "Command7 caption 設 定 完 了 ！", "Command6 disabled" } },
        OrderCase { "toggle_with_nothing_chosen", nothing, press("Command7"),
                    { "message 増加条件の値を設定してください。" } },
        OrderCase { "first_click", lock("100"), press("Command6"),
                    { "Timer3 interval 60", "Command7 disabled", "Command4 enabled",
                      "pgb_One2 value 1", "Label14 caption 99" } },
        OrderCase { "carrying_click", lock_and_click("100", 9), press("Command6"),
                    { "pgb_One2 value 10", "pgb_One2 value 0", "pgb_Ten2 value 1",
                      "Label14 caption 90" } },
        OrderCase { "finishing_click", lock_and_click("10", 9, 5),
                    press("Command6"),
                    { "pgb_One2 value 10", "pgb_One2 value 0", "pgb_Ten2 value 1",
                      "Label14 caption 0", "Timer3 interval 0", "Command4 disabled",
                      "Command5 enabled", "Command6 disabled", "Combo6 enabled", "Frame4 enabled",
                      "Label13 enabled", "message あなたの記録は 0Sec. です。" } },
        OrderCase { "stop", lock_and_click("100", 3), press("Command4"),
                    { "Command6 disabled", "Timer3 interval 0", "Command4 disabled",
                      "Command5 enabled" } },
        OrderCase { "reset", stopped_with_every_place_set, press("Command5"),
                    { "Label22 caption Total Time", "pgb_Min value 0", "pgb_Sec value 0",
                      "pgb_None value 0", "pgb_None2 value 0", "Label14 caption 残り回数",
                      "pgb_One2 value 0", "pgb_Ten2 value 0", "pgb_Hand2 value 0",
                      "pgb_Sen2 value 0", "Command5 disabled", "Combo6 enabled",
                      "Frame4 enabled", "Label13 enabled", "Command7 enabled",
                      "Command7 caption 設 定 完 了 ！" } },
        OrderCase { "tick", lock_and_click("100", 1), tick,
                    { "pgb_None2 value 1", "Label22 caption 0" } },
        OrderCase { "tick_into_a_second", lock_and_click("100", 1, 9), tick,
                    { "pgb_None2 value 10", "pgb_None2 value 0", "pgb_None value 1",
                      "Label22 caption 1" } },
        OrderCase { "overflowing_tick", lock_and_click("100", 1, 5999), tick,
                    { "pgb_None2 value 10", "pgb_None2 value 0", "pgb_None value 10",
                      "pgb_None value 0", "pgb_Sec value 60", "pgb_Sec value 0",
                      "pgb_Min value 10", "Timer3 interval 0", "message 測定不能！！",
                      "Label22 caption 600" } }),
    testing_support::row_name);
// clang-format on

} // namespace
} // namespace tappaloo::time_attack
