#pragma once

// What must hold of the main window after every event, whatever came before and at whatever
// speed. Each rule is stated once, here, and checked by the explorers and the real-window tests:
//
//   bars      every bar within its range; the places below the top hold one digit, pgb_Sec a
//             multiple of 10 below 60; a top bar is widened only to the value it holds;
//   labels    Label14, Label11 and Label22 show what their bars say, or their resting texts;
//   states    each page is in one state of its table (page_state is not none);
//   gauge     Shape2 is 15 or 0 wide until the first click, then moves by whole steps, and is
//             5950 once full;
//   time      the stopwatch and the click counters never go backwards within a measurement;
//   timers    a timer runs only in the states where it may, and the runtime's schedule agrees
//             with the interval the control holds;
//   fixed     what no handler writes (the other buttons, captions set at load) stays put.

#include "app/frm_Main.h"
#include "platform/headless/headless_runtime.h"

#include <optional>
#include <string>
#include <vector>

namespace tappaloo::explore {

// Where in an event the window is looked at.
struct Moment {
    // The stopwatch's tick waits on its overflow message: Label22 still shows the total of the
    // tick before, and the tick writes the new one once the box is closed.
    bool stopwatch_tick_waiting = false;
    // A handler waits on a box or window: a timer may be overdue, its tick held back until the
    // handler that runs returns.
    bool inside_event = false;
};

class Invariants {
public:
    // Forgets the measurements seen so far, as for a new program.
    void reset();
    // Takes the window as it is now as what the next check compares with, without checking it.
    void prime(const app::frm_Main& main);
    // Every rule that the window breaks now, in words; empty when all hold. With a runtime, its
    // timer schedule is checked too.
    std::vector<std::string> check(const app::frm_Main& main, const platform::headless::HeadlessRuntime* runtime = nullptr,
                                   Moment moment = {});

private:
    struct Progress {
        float time_clicks = 0;
        float stopwatch_ticks = 0;
        std::optional<float> total_time; // Label22 as a number
        float count_clicks = 0;
    };
    static Progress progress_of(const app::frm_Main& main);

    std::optional<Progress> m_last;
};

} // namespace tappaloo::explore
