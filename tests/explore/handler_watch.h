#pragma once

// Sees every call of the pages' handlers. It wraps each handler that the main window installed
// in a call that notes the page's state before and after and the message box the handler
// opened, and, as the window's observer, sees every property that changes: a handler may change
// only its own page. The game's own behaviour stays as it is. Headless only: on the Qt runtime
// the renderer is the window's observer.

#include "app/frm_Main.h"
#include "platform/headless/headless_runtime.h"

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tappaloo::explore {

enum class Page {
    Time,  // page 0
    Count, // page 1
};

enum class Event {
    Toggle, // Command7, cmb_Setting2
    Click,  // Command6, cmb_Start2
    Stop,   // Command4, cmb_Stop2
    Reset,  // Command5, cmb_Reset2
    Tick,   // Timer3, Timer2
};

// One handler call as the page's state table sees it. The states are the values of
// time_attack::PageState or count_attack::PageState.
struct Transition {
    Page page;
    int from;
    Event event;
    int to;
    std::optional<platform::MessageStyle> message;

    bool operator==(const Transition&) const = default;
    bool operator<(const Transition& other) const
    {
        auto key = [](const Transition& t) { return std::tuple(t.page, t.from, t.event, t.to, t.message); };
        return key(*this) < key(other);
    }
};

// "time attack: running --tick--> overflowed, critical message"
std::string describe(const Transition& transition);
std::string state_word(Page page, int state);

class HandlerWatch final : public platform::ControlObserver {
public:
    explicit HandlerWatch(app::frm_Main& main);
    HandlerWatch(const HandlerWatch&) = delete;
    HandlerWatch& operator=(const HandlerWatch&) = delete;
    ~HandlerWatch() override;

    // Whoever answers the message boxes calls this first, while the box is open.
    void message_opened(const platform::headless::Message& message);
    // Whether the stopwatch's tick waits on its overflow message now.
    bool stopwatch_tick_waiting() const;
    bool inside_handler() const { return !m_calls.empty(); }

    // How many property changes the window has seen: equal counts, nothing changed between.
    std::uint64_t changes() const { return m_changes; }

    // Every kind of transition seen so far.
    std::set<Transition> transitions() const;
    // What went wrong since the last call: a message that the handler may not show, a change
    // outside its page.
    std::vector<std::string> take_violations();
    std::uint64_t calls() const { return m_call_count; }

    // ControlObserver
    void control_changed(platform::Control& control, platform::Property property) override;

private:
    struct Call {
        Page page;
        Event event;
        int from;
        std::optional<platform::MessageStyle> message;
    };

    void wrap(std::function<void()>& handler, Page page, Event event);
    int state_of(Page page) const;
    void expect_message(const Call& call, const platform::headless::Message& message);

    app::frm_Main& m_main;
    std::vector<Call> m_calls;
    // Seen kinds, by page, from, event, to and message: a bit each, as handlers run very often.
    static constexpr std::size_t states = 8, events = 5, messages = 4;
    std::bitset<2 * states * events * states * messages> m_seen;
    std::vector<std::string> m_violations;
    std::uint64_t m_call_count = 0;
    std::uint64_t m_changes = 0;
};

} // namespace tappaloo::explore
