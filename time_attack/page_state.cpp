/*
 * Works out the page's state by comparing its controls with a table of expected captions, enabled
 * flags and stopwatch conditions. page_state() returns the state of the row that matches in full,
 * or None when no row does. Nothing is cached, so a change in the page's click or timer handlers
 * must be mirrored in the table.
 */
#include "time_attack/page_state.h"

#include "resources/texts.h"

namespace tappaloo::time_attack {

namespace {

// What the stopwatch Timer3 does in a state.
enum class Stopwatch {
    Stopped,             // interval 0
    Running,             // interval 60
    StoppedAtTenMinutes, // interval 0, with pgb_Min at 10 or more
};

// One row of the page's state table: what every control it lists must show.
struct StateRow {
    PageState state;
    std::string_view toggle_caption; // Command7
    bool toggle;                     // Command7
    bool settings;                   // Combo6, Frame4 and Label13 alike
    bool click;                      // Command6
    bool stop;                       // Command4
    bool reset;                      // Command5
    Stopwatch stopwatch;
};

// No two rows can match at once, so their order is free. Running and Overflowed differ only in the
// stopwatch; Stopped and Finished only in the settings, which reaching the target enables again
// while STOP leaves them locked.
constexpr StateRow state_table[] = {
    { PageState::Open, texts::toggle_open, true, true, false, false, false, Stopwatch::Stopped },
    { PageState::Ready, texts::toggle_locked, true, false, true, false, false, Stopwatch::Stopped },
    { PageState::Running, texts::toggle_locked, false, false, true, true, false, Stopwatch::Running },
    { PageState::Overflowed, texts::toggle_locked, false, false, true, true, false, Stopwatch::StoppedAtTenMinutes },
    { PageState::Stopped, texts::toggle_locked, false, false, false, false, true, Stopwatch::Stopped },
    { PageState::Finished, texts::toggle_locked, false, true, false, false, true, Stopwatch::Stopped },
};

bool matches(const TimeAttackPage& page, const StateRow& row)
{
    if (page.Command7.caption() != row.toggle_caption || page.Command7.enabled() != row.toggle)
        return false;
    const platform::Control* settings[] = { &page.Combo6, &page.Frame4, &page.Label13 };
    for (const auto* control : settings) {
        if (control->enabled() != row.settings)
            return false;
    }
    if (page.Command6.enabled() != row.click || page.Command4.enabled() != row.stop
        || page.Command5.enabled() != row.reset)
        return false;
    switch (row.stopwatch) {
    // The minutes are not looked at, since STOP after an overflow keeps the bars at ten.
    case Stopwatch::Stopped: return page.Timer3.interval() == 0;
    // A click after an overflow restores the interval, so the page reads as Running until the next
    // tick stops it again.
    case Stopwatch::Running: return page.Timer3.interval() == stopwatch_interval;
    case Stopwatch::StoppedAtTenMinutes: return page.Timer3.interval() == 0 && page.stopwatch().top_reached();
    }
    return false;
}

} // namespace

PageState page_state(const TimeAttackPage& page)
{
    for (const auto& row : state_table) {
        if (matches(page, row))
            return row.state;
    }
    return PageState::None;
}

std::string_view state_name(PageState state)
{
    switch (state) {
    case PageState::None: return "none";
    case PageState::Open: return "open";
    case PageState::Ready: return "ready";
    case PageState::Running: return "running";
    case PageState::Overflowed: return "overflowed";
    case PageState::Stopped: return "stopped";
    case PageState::Finished: return "finished";
    }
    return "?";
}

} // namespace tappaloo::time_attack
