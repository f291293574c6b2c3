#pragma once

// The main window with page 1 in front, and the player's actions on that page. Each action
// expects the runtime to take it, as a player's press on an enabled control would be.

#include "count_attack/count_attack_page.h"
#include "count_attack/page_state.h"
#include "resources/count_attack_texts.h"
#include "tests/count_attack/page_snapshot.h"
#include "tests/support/main_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace tappaloo::count_attack {

class CountAttackFixture : public testing_support::MainFixture {
public:
    CountAttackFixture() { EXPECT_TRUE(runtime.select_tab(main.SSTab1, 1)); }

    CountAttackPage& page = main.count_page;

    void choose(std::string_view entry)
    {
        const auto& entries = texts::count_attack::amplification_entries;
        auto at = std::find(entries.begin(), entries.end(), entry);
        ASSERT_NE(at, entries.end()) << entry << " is no entry of the list";
        EXPECT_TRUE(runtime.choose(page.Combo3, static_cast<int>(at - entries.begin())));
    }
    void type(std::string text) { EXPECT_TRUE(runtime.type(page.Combo3, std::move(text))); }
    void toggle() { EXPECT_TRUE(runtime.click(page.cmb_Setting2)); }
    void click(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            ASSERT_TRUE(runtime.click(page.cmb_Start2)) << "click " << i + 1 << " of " << times;
    }
    void stop() { EXPECT_TRUE(runtime.click(page.cmb_Stop2)); }
    // Whether a press of the named button of the main window is taken.
    bool press(std::string_view button) { return runtime.click(main.get<platform::CommandButton>(button)); }
    void reset() { EXPECT_TRUE(runtime.click(page.cmb_Reset2)); }
    void advance(std::int64_t ms) { runtime.advance(ms); }

    // Picks the value where the list offers it, else types it.
    void enter(std::string_view value)
    {
        const auto& entries = texts::count_attack::amplification_entries;
        if (std::find(entries.begin(), entries.end(), value) != entries.end())
            choose(value);
        else
            type(std::string(value));
    }
    // Locks the value and clicks once, which starts the gauge.
    void start_with(std::string_view entry)
    {
        enter(entry);
        toggle();
        click();
    }
    // Takes the page through a short measurement and RESET, so that the gauge starts from 0.
    void measure_and_reset(std::string_view entry)
    {
        start_with(entry);
        stop();
        reset();
        ASSERT_EQ(page.Shape2.width(), 0);
    }

    void expect_page(PageState state, const Shown& shown)
    {
        EXPECT_EQ(state_name(page_state(page)), state_name(state));
        EXPECT_EQ(shown_on(page), shown);
    }
};

} // namespace tappaloo::count_attack
