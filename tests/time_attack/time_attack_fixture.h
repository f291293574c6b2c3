/*
 * Gives the time attack tests their moves and checks on a window that the base fixture has already
 * loaded and shown. The moves go through the runtime as a player's input would, and the checks
 * read the controls and the runtime's messages back. The static helpers build the texts and
 * messages that tests expect.
 */
#pragma once

// The main window on the headless runtime, with the moves and checks of page 0.

#include "resources/texts.h"
#include "resources/time_attack_texts.h"
#include "tests/support/main_fixture.h"
#include "time_attack/page_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tappaloo::time_attack {

class TimeAttackFixture : public testing_support::MainFixture {
protected:
    // Bound after the base class has constructed and run the window, so it refers to a loaded
    // page.
    TimeAttackPage& page = main.time_page;

    // Gives the target's position in the list of targets, which serves as its index in Combo6. An
    // unknown target is reported and yields the list's size, one past the last index; ASSERT
    // cannot be used in a function that returns a value.
    static int target_index(std::string_view target)
    {
        const auto& targets = texts::time_attack::targets;
        auto it = std::find(targets.begin(), targets.end(), target);
        EXPECT_NE(it, targets.end()) << target << " is no target";
        return static_cast<int>(it - targets.begin());
    }

    // Picks the target and presses the toggle, as the player does.
    void lock(std::string_view target)
    {
        ASSERT_TRUE(runtime.choose(page.Combo6, target_index(target))) << "choose " << target;
        ASSERT_TRUE(runtime.click(page.Command7)) << "lock " << target;
    }

    // Stops at the first click that is refused, but ASSERT leaves only this helper: the calling
    // test goes on.
    void click_times(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(runtime.click(page.Command6)) << "click " << i + 1 << " of " << n;
    }

    // The state derived from the page's controls; the explanation button is enabled in every one.
    void expect_state(PageState expected)
    {
        EXPECT_EQ(state_name(page_state(page)), state_name(expected));
        EXPECT_TRUE(page.cmb_exp_Time.enabled()) << "cmb_exp_Time";
    }

    void expect_labels(std::string_view remaining, std::string_view total_time)
    {
        EXPECT_EQ(page.Label14.caption(), remaining) << "Label14";
        EXPECT_EQ(page.Label22.caption(), total_time) << "Label22";
    }

    // The bars lowest place first.
    void expect_clicks(std::vector<float> bars)
    {
        // One decimal digit per bar, so 1111 clicks give 1, 1, 1, 1, 0. All five values must be
        // passed, as the vectors' sizes are compared too.
        std::vector<float> shown { page.pgb_One2.value(), page.pgb_Ten2.value(),
                                   page.pgb_Hand2.value(), page.pgb_Sen2.value(),
                                   page.pgb_Mil2.value() };
        EXPECT_EQ(shown, bars) << "pgb_One2 .. pgb_Mil2";
    }
    void expect_stopwatch(std::vector<float> bars)
    {
        // pgb_Sec moves in steps of ten seconds: 1111 ticks give 1, 1, 50, 1, and an overflow
        // leaves 0, 0, 0, 10.
        std::vector<float> shown { page.pgb_None2.value(), page.pgb_None.value(),
                                   page.pgb_Sec.value(), page.pgb_Min.value() };
        EXPECT_EQ(shown, bars) << "pgb_None2 .. pgb_Min";
    }

    static std::string record(std::string_view total_time)
    {
        return std::string(texts::record_prefix) + std::string(total_time)
            + std::string(texts::time_attack::record_suffix);
    }

    void expect_messages(const std::vector<platform::headless::Message>& expected)
    {
        const auto& shown = runtime.messages();
        // Must end the check on a mismatch, since the loop indexes both lists with the same i.
        ASSERT_EQ(shown.size(), expected.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].text, expected[i].text) << "message " << i;
            EXPECT_EQ(shown[i].style, expected[i].style) << "message " << i;
            // Held against the fixed title; the title in the expected message is not looked at.
            EXPECT_EQ(shown[i].title, "Tappaloo") << "message " << i;
        }
    }

    static platform::headless::Message plain(std::string text)
    {
        return { std::move(text), platform::MessageStyle::Plain, "Tappaloo" };
    }
    static platform::headless::Message overflow()
    {
        return { std::string(texts::time_attack::stopwatch_overflow),
                 platform::MessageStyle::Critical, "Tappaloo" };
    }
    static platform::headless::Message missing_target()
    {
        return { std::string(texts::time_attack::missing_target),
                 platform::MessageStyle::Exclamation, "Tappaloo" };
    }
};

} // namespace tappaloo::time_attack
