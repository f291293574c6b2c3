#include "time_attack/page_state.h"

#include "resources/texts.h"

#include <optional>

namespace tappaloo::time_attack {

namespace {

// Combo6, Frame4 and Label13 are switched together; a mixture is no state.
std::optional<bool> settings_enabled(const TimeAttackPage& page)
{
    bool combo = page.Combo6.enabled();
    if (page.Frame4.enabled() != combo || page.Label13.enabled() != combo)
        return std::nullopt;
    return combo;
}

} // namespace

PageState page_state(const TimeAttackPage& page)
{
    auto settings = settings_enabled(page);
    if (!settings)
        return PageState::None;
    const auto& caption = page.Command7.caption();
    bool toggle = page.Command7.enabled();
    bool click = page.Command6.enabled();
    bool stop = page.Command4.enabled();
    bool reset = page.Command5.enabled();
    int interval = page.Timer3.interval();
    bool stopped = interval == 0;

    if (caption == texts::toggle_open) {
        if (toggle && *settings && !click && !stop && !reset && stopped)
            return PageState::Open;
        return PageState::None;
    }
    if (caption != texts::toggle_locked)
        return PageState::None;
    if (toggle) {
        if (!*settings && click && !stop && !reset && stopped)
            return PageState::Ready;
        return PageState::None;
    }
    if (click && stop && !reset && !*settings) {
        if (interval == stopwatch_interval)
            return PageState::Running;
        if (stopped && page.stopwatch().top_reached())
            return PageState::Overflowed;
        return PageState::None;
    }
    if (!click && !stop && reset && stopped)
        return *settings ? PageState::Finished : PageState::Stopped;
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
