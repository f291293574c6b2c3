/*
 * Works out the page's state by comparing its live controls with a table that has one row for each
 * state except None. A row matches only if the toggle's caption, the enabled flags and the timer's
 * interval all agree with it; if no row does, the answer is None.
 */
#include "count_attack/page_state.h"

#include "count_attack/amplification_value.h"
#include "resources/texts.h"

namespace tappaloo::count_attack {

namespace {

// What the gauge timer Timer2 does in a state.
enum class Gauge {
    Stopped, // interval 0
    Running, // interval the locked amplification value
};

// One row of the page's state table: what every control it lists must show.
struct StateRow {
    PageState state;
    std::string_view toggle_caption; // cmb_Setting2
    bool toggle;                     // cmb_Setting2
    bool setting;                    // Combo3, Label12 and frm_Setting2 alike
    bool start;                      // cmb_Start2
    bool stop;                       // cmb_Stop2
    bool reset;                      // cmb_Reset2
    Gauge gauge;
};

// At most one row can match, so their order does not matter: the toggle flag separates the first
// two from the last two, the setting flag tells Open from Ready, and the start flag tells Running
// from Ended.
constexpr StateRow state_table[] = {
    { PageState::Open, texts::toggle_open, true, true, false, false, false, Gauge::Stopped },
    { PageState::Ready, texts::toggle_locked, true, false, true, false, false, Gauge::Stopped },
    { PageState::Running, texts::toggle_locked, false, false, true, true, false, Gauge::Running },
    { PageState::Ended, texts::toggle_locked, false, false, false, false, true, Gauge::Stopped },
};

bool matches(const CountAttackPage& page, const StateRow& row)
{
    if (page.cmb_Setting2.caption() != row.toggle_caption || page.cmb_Setting2.enabled() != row.toggle)
        return false;
    const platform::Control* setting[] = { &page.Combo3, &page.Label12, &page.frm_Setting2 };
    for (const auto* control : setting) {
        if (control->enabled() != row.setting)
            return false;
    }
    if (page.cmb_Start2.enabled() != row.start || page.cmb_Stop2.enabled() != row.stop
        || page.cmb_Reset2.enabled() != row.reset)
        return false;
    switch (row.gauge) {
    case Gauge::Stopped: return page.Timer2.interval() == 0;
    case Gauge::Running: {
        // A running timer must tick at the number now in the field: with the text 250 an interval
        // of 250 matches, while 0 or 100 does not.
        auto value = parse_amplification_value(page.Combo3.text());
        return value && page.Timer2.interval() == *value;
    }
    }
    return false;
}

} // namespace

PageState page_state(const CountAttackPage& page)
{
    for (const auto& row : state_table) {
        if (matches(page, row))
            return row.state;
    }
    // This is also the answer halfway through a handler, such as when a round's first click has
    // set the interval but the toggle is still enabled.
    return PageState::None;
}

std::string_view state_name(PageState state)
{
    switch (state) {
    case PageState::None: return "none";
    case PageState::Open: return "open";
    case PageState::Ready: return "ready";
    case PageState::Running: return "running";
    case PageState::Ended: return "ended";
    }
    return "?";
}

} // namespace tappaloo::count_attack
