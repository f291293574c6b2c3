#pragma once

// A seeded generator of long event sequences on the headless program: clicks on any control,
// enabled or not, shown or not; bursts of clicks; tab switches; list choices, valid or not;
// hostile typed texts; keys; the clock moved on at random spacings, now and then to just before
// or onto the stopwatch's overflow or the gauge's end; the explanation and version windows
// opened, played and closed; message boxes answered while the clock maybe moves; and Quit or the
// close box now and then, after which the next program starts. The invariants are checked after
// every event. The same seed and number of events give the same sequence, so a failure is
// replayed with `explore --seed S --events N`.

#include "tests/explore/handler_watch.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tappaloo::explore {

struct RandomOptions {
    std::uint64_t seed = 1;
    std::uint64_t events = 100000;
    double seconds = 0; // above 0: stops after this long too, whichever comes first
    bool trace = false; // every event to stderr as it happens
    // Kept at the number of events begun, for a report if the program stops on the way.
    std::atomic<std::uint64_t>* progress = nullptr;
};

struct RandomFailure {
    std::uint64_t event = 0; // counted from 1: the fault showed after this event
    std::string what;
    std::vector<std::string> recent; // the events up to it, oldest first
};

struct RandomReport {
    std::uint64_t seed = 0;
    std::uint64_t events = 0;
    std::uint64_t programs = 0;      // started; Quit or the close box ends one, and the next one starts
    std::size_t distinct_states = 0; // screens seen after the events, with the timers' waits
    std::uint64_t messages = 0;      // message boxes answered
    std::uint64_t windows = 0;       // explanation and version windows opened
    std::uint64_t handler_calls = 0; // of the pages' handlers
    std::set<Transition> transitions;
    std::optional<RandomFailure> failure;
};

RandomReport explore_randomly(const RandomOptions& options);

// "seed 7: 100000 events, 12 programs, 40000 distinct screens, ..."
std::string summary(const RandomReport& report);
// The failure with the events that led to it and the command that replays it.
std::string failure_report(const RandomReport& report);

} // namespace tappaloo::explore
