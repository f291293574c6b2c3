/*
 * Plays the headless program with random player actions and waits, drawn from one seeded
 * generator, until an event or time budget is spent or the first failure is found. Explorer owns
 * one World at a time: step() takes an action at the top level, and a box or window that opens
 * during it calls back into answer() or play_window(), which play on inside that same runtime call
 * and can nest. The invariants are checked between actions, and a refused action must leave the
 * screen, the clock and the message count as they were. When a quit ends the program, its
 * leftovers are checked and a new World starts, while the report and the set of seen screens carry
 * on.
 */
#include "tests/explore/random_explorer.h"

#include "count_attack/page_state.h"
#include "tests/explore/invariants.h"
#include "tests/explore/screen_state.h"
#include "tests/explore/world.h"
#include "tests/support/bad_amplification_texts.h"
#include "time_attack/page_state.h"

#include <chrono>
#include <deque>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <unordered_set>

namespace tappaloo::explore {

using namespace platform;
using headless::Key;

namespace {

// What a player can type: the refused texts of the page's tests, good values and some more.
std::vector<std::string> hostile_texts()
{
    // The order and number of the texts matter to replays, as user_action() picks one by a drawn
    // index: a text added here changes what an old seed plays.
    std::vector<std::string> texts;
    for (const auto& row : testing_support::bad_amplification_texts())
        texts.push_back(row.text);
    for (const char* text : { "10", "50", "200", "1", "2", "7", "2147483647", " 50 ", "５０", "07", "5999", "6000", "6001",
                              "-0", "NaN", "inf", "1,000", "\xf0\x9f\x92\xa5", "\u202e12", "\u0665", "%s%n", "5\xef\xbc" })
        texts.emplace_back(text);
    // No built-in integer type holds a number of 2000 digits; quoted() logs it as 24 nines and
    // "(2000 bytes)".
    texts.push_back(std::string(2000, '9'));
    return texts;
}

const char* key_name(Key key)
{
    // There is no default case, so a compiler can warn when a Key is added without a name here.
    switch (key) {
    case Key::Enter: return "Enter";
    case Key::Space: return "Space";
    case Key::Escape: return "Esc";
    case Key::Tab: return "Tab";
    case Key::ShiftTab: return "Shift+Tab";
    }
    return "?";
}

// A typed text as the event log shows it: control characters in hex, long texts cut short.
std::string quoted(const std::string& text)
{
    constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    // The bytes are read as unsigned char: as signed ones, those from 0x80 up would be negative,
    // pass the test for control characters and give a negative index into hex. A byte 0x07 comes
    // out as \x07. The cut at 24 counts bytes, so it can split a multi-byte character.
    for (unsigned char c : text.substr(0, 24)) {
        if (c < 0x20 || c == 0x7f)
            out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        else
            out += static_cast<char>(c);
    }
    out += '"';
    if (text.size() > 24)
        out += " (" + std::to_string(text.size()) + " bytes)";
    return out;
}

class Explorer {
public:
    explicit Explorer(const RandomOptions& options)
        : m_options(options)
        , m_rng(options.seed)
        , m_texts(hostile_texts())
        , m_started(std::chrono::steady_clock::now())
    {
        m_report.seed = options.seed;
    }

    RandomReport run()
    {
        // The first program starts before the budget is looked at, so even a run of 0 events
        // builds one World and checks it.
        start_program();
        while (!done())
            step();
        // start_program() collects a World only when it replaces it, so the last one is still to
        // be counted here, exactly once.
        collect();
        m_report.distinct_states = m_seen.size();
        // The move must be spelled out because m_report is a member, not a local. It empties the
        // report, so an Explorer is good for one run.
        return std::move(m_report);
    }

private:
    // A number from 0 to n - 1.
    std::uint64_t below(std::uint64_t n) { return m_rng() % n; }
    // True in about per_thousand of 1000 draws: chance(200) is one in five, chance(0) never.
    bool chance(std::uint64_t per_thousand) { return below(1000) < per_thousand; }

    bool done()
    {
        if (m_report.failure || m_report.events >= m_options.events)
            return true;
        // The clock is read only when the event count is a multiple of 1024, to keep this cheap. A
        // multiple that goes by between two calls is missed, and the time is then looked at on a
        // later one. A limit of 0 seconds means none.
        if (m_options.seconds > 0 && (m_report.events & 1023) == 0) {
            std::chrono::duration<double> spent = std::chrono::steady_clock::now() - m_started;
            return spent.count() >= m_options.seconds;
        }
        return false;
    }

    void collect()
    {
        if (!m_world)
            return;
        for (const auto& t : m_world->watch.transitions())
            m_report.transitions.insert(t);
        m_report.handler_calls += m_world->watch.calls();
    }

    void start_program()
    {
        // The old World's watch goes away with it, so its counts are taken first. No callback may
        // start a program: replacing m_world destroys the runtime, which would still be in the
        // middle of the call that led to the callback.
        collect();
        m_world = std::make_unique<World>();
        m_invariants.reset();
        ++m_report.programs;
        m_world->runtime.on_message = [this](const headless::Message& message) { answer(message); };
        m_world->runtime.on_modal = [this](Form& form) { play_window(form); };
        check({});
    }

    void note(std::string what)
    {
        // Counted and logged before the action is taken, so the last line of a trace names the
        // action under way if the program crashes in it, and a failure carries the number of the
        // action that caused it.
        ++m_report.events;
        if (m_options.progress)
            m_options.progress->store(m_report.events, std::memory_order_relaxed);
        if (m_options.trace)
            std::cerr << m_report.events << ": " << what << '\n';
        m_recent.push_back(std::to_string(m_report.events) + ": " + std::move(what));
        if (m_recent.size() > 40)
            m_recent.pop_front();
    }

    void fail(const std::string& what)
    {
        // Only the first failure is kept, with the events that led to it. From then on done() is
        // true, which ends the nested loops and the run.
        if (m_report.failure)
            return;
        m_report.failure = RandomFailure { m_report.events, what, { m_recent.begin(), m_recent.end() } };
    }

    // What a refused action may not change: a property of the window, the clock, the messages.
    struct Mark {
        std::uint64_t changes = 0;
        std::int64_t now = 0;
        std::size_t messages = 0;
        // Tells apart two programs whose counters happen to agree. It is null in a fresh m_keyed,
        // so the first screen is always keyed.
        const World* world = nullptr;
        bool operator==(const Mark&) const = default;
    };
    Mark mark() const { return { m_world->watch.changes(), m_world->runtime.now(), m_world->runtime.messages().size(), m_world.get() }; }

    Moment moment() const { return { m_world->watch.stopwatch_tick_waiting(), m_boxes_open > 0 }; }

    void check(Moment at)
    {
        for (const auto& v : m_world->watch.take_violations())
            fail(v);
        for (const auto& v : m_invariants.check(m_world->main, &m_world->runtime, at))
            fail(v);
        // The cast gives null when no window is open or another one is, and the panel check is
        // skipped.
        if (auto* exp = dynamic_cast<const windows::frm_Exp*>(m_world->runtime.modal_form())) {
            bool time = exp->frm_exp_Time.visible();
            // The opener holds the focus: a click gives it the focus, a key presses the focused one.
            bool time_opened = m_world->main.focused() == &m_world->main.time_page.cmb_exp_Time;
            // Exactly one of the two panels may show: equal visibilities mean both or neither. The
            // one that shows must also be the one whose button has the focus.
            if (time == exp->frm_exp_Count.visible() || time != time_opened)
                fail("the explanation window shows the wrong panel");
        }
    }

    CommandButton& any_button()
    {
        auto& m = m_world->main;
        // Quit is left out, since it would end most programs after a few events; step() clicks it
        // in 3 of 1000 draws instead. A key on the focused Quit can still end the program.
        CommandButton* buttons[] = { &m.time_page.Command7, &m.time_page.Command6, &m.time_page.Command4,
                                     &m.time_page.Command5, &m.time_page.cmb_exp_Time, &m.count_page.cmb_Setting2,
                                     &m.count_page.cmb_Start2, &m.count_page.cmb_Stop2, &m.count_page.cmb_Reset2,
                                     &m.count_page.cmb_exp_Count, &m.cmb_Ver };
        return *buttons[below(std::size(buttons))];
    }

    ComboBox& any_combo()
    {
        return chance(500) ? m_world->main.time_page.Combo6 : m_world->main.count_page.Combo3;
    }

    Key any_key()
    {
        constexpr Key keys[] = { Key::Enter, Key::Space, Key::Escape, Key::Tab, Key::ShiftTab };
        return keys[below(std::size(keys))];
    }

    // A player's action on the main window, chosen now and taken later: whether it is taken.
    struct Choice {
        std::string what;
        std::function<bool()> act;
    };

    Choice user_action()
    {
        // Of 100 draws, 45 click, 12 change the tab, 13 choose an entry, 12 type and 18 press a
        // key. All drawing is done here, and act draws nothing for the choice itself. Page, index
        // and key are captured by value because act runs after this returns; the controls are
        // captured by reference, so act must run while this World lives.
        auto& w = *m_world;
        auto pick = below(100);
        if (pick < 45) {
            auto& button = any_button();
            return { "click " + button.name(), [&] { return w.runtime.click(button); } };
        }
        if (pick < 57) {
            int page = static_cast<int>(below(5)) - 1; // -1, 2 and 3 are no pages
            return { "tab " + std::to_string(page), [&w, page] { return w.runtime.select_tab(w.main.SSTab1, page); } };
        }
        if (pick < 70) {
            auto& combo = any_combo();
            // Runs from -1 to one past the last entry: with 3 entries, below(5) - 1 gives -1 to 3,
            // and both ends are no entries. The cast comes before the subtraction, as an unsigned
            // 0 - 1 would wrap.
            int index = static_cast<int>(below(combo.items().size() + 2)) - 1;
            return { "choose entry " + std::to_string(index) + " in " + combo.name(),
                     [&w, &combo, index] { return w.runtime.choose(combo, index); } };
        }
        if (pick < 82) {
            auto& combo = any_combo();
            const auto& text = m_texts[below(m_texts.size())];
            return { "type " + quoted(text) + " into " + combo.name(), [&w, &combo, &text] { return w.runtime.type(combo, text); } };
        }
        auto key = any_key();
        return { std::string("key ") + key_name(key), [&w, key] { return w.runtime.press_key(w.main, key); } };
    }

    // An action that the runtime must refuse now (a box or window is open), changing nothing.
    void refused_action()
    {
        auto before = mark();
        // The close box is tried in one of ten cases, as user_action() never offers it.
        auto choice = chance(100) ? Choice { "close box of frm_Main", [this] { return m_world->runtime.close_box(m_world->main); } }
                                  : user_action();
        const auto& what = choice.what;
        note(what + " (must be refused)");
        if (choice.act())
            fail(what + " was taken while a box or window is open");
        else if (!(mark() == before))
            fail(what + " was refused but changed the screen");
    }

    std::int64_t spacing()
    {
        auto& m = m_world->main;
        auto pick = below(100);
        if (pick < 45)
            return static_cast<std::int64_t>(below(31));
        if (pick < 80)
            return static_cast<std::int64_t>(below(201));
        if (pick < 95)
            return static_cast<std::int64_t>(below(3001));
        // A long wait: onto, or just before, the stopwatch's overflow or the gauge's end.
        auto& rt = m_world->runtime;
        std::int64_t wait = static_cast<std::int64_t>(below(400001));
        // A timer is asked for its next tick only while its interval is above 0. With Timer3 at 0
        // the gauge is tried instead, and with both at 0 the random wait stands. For a gauge of
        // 200 ms whose next tick is 150 ms off and 5 ticks to go, the wait is 150 + 5 * 200 =
        // 1150.
        if (pick < 97 && m.time_page.Timer3.interval() > 0)
            wait = rt.next_tick(m.time_page.Timer3) - rt.now() + std::int64_t { ticks_to_overflow(m) } * m.time_page.Timer3.interval();
        else if (pick < 99 && m.count_page.Timer2.interval() > 0)
            wait = rt.next_tick(m.count_page.Timer2) - rt.now()
                + std::int64_t { ticks_to_full_gauge(m) } * m.count_page.Timer2.interval();
        // Takes off 0 or 1 ms, so that both sides of the boundary get played: 1150 or 1149. The
        // max keeps a wait of 0 from becoming -1.
        return std::max<std::int64_t>(0, wait - static_cast<std::int64_t>(below(2)));
    }

    void advance()
    {
        auto ms = spacing();
        note("wait " + std::to_string(ms) + " ms");
        // Ticks that fall due can open a box, so answer() may run, and wait again, before this
        // returns.
        m_world->runtime.advance(ms);
    }

    void step()
    {
        // Of 1000 draws, 3 click Quit, 2 use the close box, 295 wait, 40 make a run of clicks and
        // 660 take a single action. Once a quit has started the next program, w refers to a World
        // that is gone, so the quit branches return at once.
        auto& w = *m_world;
        auto pick = below(1000);
        if (pick < 3) {
            note("click cmb_Close");
            quit([&] { return w.runtime.click(w.main.cmb_Close); });
            return;
        }
        if (pick < 5) {
            note("close box of frm_Main");
            quit([&] { return w.runtime.close_box(w.main); });
            return;
        }
        if (pick < 300) {
            advance();
            // A wait does not key the screen itself; the next top-level action does, as the clock
            // in its mark has moved.
            check(moment());
            return;
        }
        if (pick < 340) {
            auto& button = chance(500) ? w.main.time_page.Command6 : w.main.count_page.cmb_Start2;
            auto times = 1 + below(chance(100) ? 1200 : 30);
            // Now and then up to one click before the target, where the last click finishes.
            const auto& left = w.main.time_page.Label14.caption();
            // The caption is parsed only when it is one to five digits, because std::stoull throws
            // on other texts. "100" gives 99 clicks and "1" gives none; the max makes "0" give
            // none too, where 0 - 1 would wrap to a huge count.
            if (&button == &w.main.time_page.Command6 && chance(200) && !left.empty()
                && left.find_first_not_of("0123456789") == std::string::npos && left.size() < 6)
                times = std::max<std::uint64_t>(1, std::stoull(left)) - 1;
            for (std::uint64_t i = 0; i < times && !done(); ++i) {
                note("click " + button.name() + " (" + std::to_string(i + 1) + " of a run of " + std::to_string(times) + ")");
                top_level([&] { return w.runtime.click(button); }, "click " + button.name());
            }
            return;
        }
        auto choice = user_action();
        auto before = mark();
        note(choice.what);
        // Only a refusal is held to changing nothing. An action that is taken may also leave
        // everything as it was, such as choosing what is already chosen.
        if (!choice.act() && !(mark() == before))
            fail(choice.what + " was refused but changed the screen");
        after_top_level(before.messages);
    }

    template<class Act>
    void top_level(Act act, const std::string& what)
    {
        auto before = mark();
        if (!act() && !(mark() == before))
            fail(what + " was refused but changed the screen");
        after_top_level(before.messages);
    }

    // Once the program has ended (Quit, the close box, or a key on the focused Quit), the next
    // one starts.
    void after_top_level(std::size_t messages_before)
    {
        if (!m_world->runtime.ended()) {
            check({});
            // The screen is keyed again only when something changed or the clock moved.
            auto now = mark();
            if (!(now == m_keyed)) {
                m_seen.insert(current_key(m_world->main, m_world->runtime));
                m_keyed = now;
            }
            return;
        }
        if (auto left = left_after_quit(*m_world); !left.empty())
            fail(left);
        // The count was taken before the action that ended the program, so boxes from earlier play
        // do not matter here.
        if (m_world->runtime.messages().size() != messages_before)
            fail("quitting showed \"" + m_world->runtime.messages().back().text + '"');
        // When the run is over the ended World is kept, and run() collects its counts.
        if (!done())
            start_program();
    }

    template<class Act>
    void quit(Act act)
    {
        auto messages = m_world->runtime.messages().size();
        // At the top level no box or window is open, so unlike other actions a quit may not be
        // refused.
        if (!act()) {
            auto* modal = m_world->runtime.modal_form();
            fail("Quit was refused with no box or window open (modal " + (modal ? modal->name() : std::string("none")) + ", box "
                 + std::to_string(m_world->runtime.message_open()) + ")");
            return;
        }
        if (!m_world->runtime.ended())
            fail("Quit did not end the program");
        after_top_level(messages);
    }

    void answer(const headless::Message& message)
    {
        ++m_report.messages;
        // A count and not a flag: a tick can open a second box over the first, and closing that
        // one must leave the first counted.
        ++m_boxes_open;
        m_world->watch.message_opened(message);
        note("message " + quoted(message.text) + " opens");
        check(moment());
        // Zero to three moves are made while the box is up, about 60% of them waits. Returning
        // from here is what answers the box.
        for (auto n = below(4); n > 0 && !done(); --n) {
            if (chance(600))
                advance();
            else
                refused_action();
            check(moment());
        }
        // Not logged once the run is over, so that the event count stays at the limit or at the
        // failing event.
        if (!done())
            note("OK on " + quoted(message.text));
        --m_boxes_open;
    }

    void play_window(Form& form)
    {
        ++m_report.windows;
        note(form.name() + " opens");
        check(moment());
        auto& button = form.get<CommandButton>("Command1");
        // One to eight moves, ending early once one of them closes the window. The form is still
        // asked whether it is loaded after it has closed.
        for (auto n = 1 + below(8); n > 0 && form.loaded() && !done(); --n) {
            auto pick = below(100);
            if (pick < 15) {
                note("click " + form.name() + ".Command1");
                if (!m_world->runtime.click(button))
                    fail(form.name() + "'s button was refused");
            } else if (pick < 25) {
                note("close box of " + form.name());
                if (!m_world->runtime.close_box(form))
                    fail(form.name() + "'s close box was refused");
            } else if (pick < 45) {
                auto key = any_key();
                note(std::string("key ") + key_name(key) + " in " + form.name());
                bool taken = m_world->runtime.press_key(form, key);
                bool closes = key == Key::Enter || key == Key::Space;
                // Enter and Space must close the window; Esc, Tab and Shift+Tab must leave it
                // open. The window's state is judged, not what press_key() returned.
                if (closes != !form.loaded())
                    fail(std::string(key_name(key)) + " in " + form.name() + (closes ? " did not close it" : " closed it"));
                (void)taken;
            } else if (pick < 75) {
                advance();
            } else {
                refused_action();
            }
            check(moment());
        }
    }

    RandomOptions m_options;
    // The source of every random choice, so one draw more or less shifts all that follow. The
    // standard fixes this generator's output, and below() takes a remainder because the results of
    // the standard distributions differ between libraries.
    std::mt19937_64 m_rng;
    std::vector<std::string> m_texts;
    std::chrono::steady_clock::time_point m_started;
    std::unique_ptr<World> m_world;
    Invariants m_invariants;
    // Kept across programs, so a screen reached again after a restart counts once.
    std::unordered_set<StateKey, StateKeyHash> m_seen;
    std::deque<std::string> m_recent;
    // The mark at which the screen was last keyed; while it still holds, the costly key is not
    // built again.
    Mark m_keyed;
    int m_boxes_open = 0;
    RandomReport m_report;
};

} // namespace

RandomReport explore_randomly(const RandomOptions& options)
{
    Explorer explorer(options);
    return explorer.run();
}

std::string summary(const RandomReport& r)
{
    std::ostringstream out;
    out << "seed " << r.seed << ": " << r.events << " events, " << r.programs << " programs, " << r.distinct_states
        << " distinct screens, " << r.handler_calls << " handler calls, " << r.messages << " message boxes, " << r.windows
        << " windows opened, " << r.transitions.size() << " kinds of page transition";
    return out.str();
}

std::string failure_report(const RandomReport& r)
{
    if (!r.failure)
        return {};
    std::ostringstream out;
    out << "FAILED after event " << r.failure->event << " of seed " << r.seed << ": " << r.failure->what << '\n';
    out << "the events before it:\n";
    for (const auto& e : r.failure->recent)
        out << "  " << e << '\n';
    // The failing event becomes the limit, so a replay stops where the failure was found: event
    // 812 of seed 5 gives "--seed 5 --events 812".
    out << "replay: explore --seed " << r.seed << " --events " << r.failure->event << " --trace\n";
    return out.str();
}

} // namespace tappaloo::explore
