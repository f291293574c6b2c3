#pragma once

// Breadth-first over the distinct screens of the headless program: from every screen reached,
// every action of a fixed set is tried (clicks on every button, enabled or not, Quit included;
// the close box; tab switches; list choices including the smallest and largest target and
// value; typed texts; the next tick of each timer; and jumps that bring long waits and long click
// runs to their last step), with the invariants checked after each, inside every message box
// and window too. A refused action and opening and closing a window must leave the screen as it
// was; Quit and the close box must end the program with no message and no timer left.

#include "tests/explore/handler_watch.h"

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tappaloo::explore {

struct ExhaustiveReport {
    std::size_t states = 0;     // distinct screens reached, the ended program counted once
    std::size_t tries = 0;      // actions tried, one per screen and action
    std::size_t actions = 0;    // in the set tried from every screen
    int depth = 0;              // of the longest sequence of actions explored
    std::size_t unexplored = 0; // screens first reached at the last depth, not tried further
    std::set<Transition> transitions;
    std::set<std::pair<Page, int>> page_states;
    std::vector<std::string> violations; // each with the actions that led to it
};

// Explores every sequence of up to max_depth actions; stops early after max_violations faults.
ExhaustiveReport explore_exhaustively(int max_depth, std::size_t max_violations = 20);

} // namespace tappaloo::explore
