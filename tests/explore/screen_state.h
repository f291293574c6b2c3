#pragma once

// What a window shows, taken as one value: every property of every control that a handler or
// the player can change, and how long each running timer still waits for its next tick. Two
// windows with equal screen states behave alike under every action the explorers take, so the
// exhaustive explorer counts these, and puts a window back into one of them to try the next
// action from there.
//
// The keyboard focus is left out: the exhaustive explorer presses no keys, so the focus steers
// nothing it does. The order in which two timers due at the same moment fire is left out too:
// the pages share no control, so either order ends in the same screen.

#include "platform/geometry.h"
#include "platform/headless/headless_runtime.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tappaloo::explore {

struct ControlState {
    std::string caption;
    bool enabled = true;
    bool visible = true;
    platform::Rect rect;
    float value = 0; // a progress bar's
    float max = 0;
    std::string text; // a combo box's
    int list_index = -1;
    int interval = 0;        // a timer's
    std::int64_t due_in = 0; // ms until a running timer's next tick; 0 while it is stopped
    int current = 0;         // a tab control's page in front

    bool operator==(const ControlState&) const = default;
};

struct ScreenState {
    ControlState form;                  // the window's own caption and size
    std::vector<ControlState> controls; // in the order of the window's definition

    bool operator==(const ScreenState&) const = default;
};

ScreenState screen_state(const platform::Form& form, const platform::headless::HeadlessRuntime& runtime);

// A 128-bit digest of a screen state, for sets of states seen.
struct StateKey {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    bool operator==(const StateKey&) const = default;
};
struct StateKeyHash {
    std::size_t operator()(const StateKey& key) const { return static_cast<std::size_t>(key.first ^ (key.second * 0x9e3779b97f4a7c15ULL)); }
};
StateKey key_of(const ScreenState& state);
// The key of the window's screen state now, without keeping the state.
StateKey current_key(const platform::Form& form, const platform::headless::HeadlessRuntime& runtime);

// The controls whose state differs from a base state, which is how a queue of states keeps
// its many similar entries small.
struct StateDelta {
    std::vector<std::pair<std::size_t, ControlState>> changed;
};
StateDelta delta(const ScreenState& base, const ScreenState& state);
ScreenState apply(const ScreenState& base, const StateDelta& delta);

// Puts a loaded window of the same definition into the state through its controls' setters,
// starting its timers so that each waits as long as the state says. Runs no handler. Throws
// std::logic_error when the window does not then show exactly that state.
void restore(platform::Form& form, platform::headless::HeadlessRuntime& runtime, const ScreenState& state);

// The first difference between two states, in words, for a report.
std::string first_difference(const platform::Form& form, const ScreenState& a, const ScreenState& b);

} // namespace tappaloo::explore
