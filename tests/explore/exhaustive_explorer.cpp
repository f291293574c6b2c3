/*
 * Searches outward from the start screen, one more action per round. Each distinct screen is kept
 * as a node: its parent, the action that led to it and its difference from the start screen.
 * Expanding a node rebuilds its screen in a shared world, tries the whole action set on it and
 * puts screens with an unseen key on the next frontier. The world is reused until the program in
 * it ends, and then replaced. Faults are named by the node and action in progress, so both are
 * recorded before anything that can report one runs.
 */
#include "tests/explore/exhaustive_explorer.h"

#include "count_attack/page_state.h"
#include "counters/number_text.h"
#include "resources/count_attack_texts.h"
#include "resources/time_attack_texts.h"
#include "tests/explore/invariants.h"
#include "tests/explore/screen_state.h"
#include "tests/explore/world.h"
#include "time_attack/page_state.h"

#include <functional>
#include <memory>
#include <unordered_set>

namespace tappaloo::explore {

using namespace platform;

namespace {

// The set is built once, before a world exists, and its actions run in many worlds. They therefore
// find their controls through the World passed in and hold no reference to one.
struct Action {
    std::string name;
    std::function<bool(World&)> act; // whether the player's action was taken
    // Set where act returns with its window closed again, so that expand can demand an unchanged
    // screen even though the click was taken.
    bool opens_window = false;
};

bool click(World& w, CommandButton& (*button)(app::frm_Main&))
{
    return w.runtime.click(button(w.main));
}

// Brings the timer's next tick, and every other tick due by then.
bool next_tick(World& w, Timer& timer)
{
    // An interval of 0 means that the timer is off. Returning false counts as a refusal, so the
    // screen must then stay as it was.
    if (timer.interval() == 0)
        return false;
    w.runtime.advance(w.runtime.next_tick(timer) - w.runtime.now());
    return true;
}

// Moves the clock on to the tick before the given number of the timer's ticks would end.
bool jump(World& w, Timer& timer, int ticks_before_end)
{
    if (timer.interval() == 0 || ticks_before_end < 1)
        return false;
    // With the clock at 1000, the next tick at 1010, an interval of 10 and 5 ticks asked for, this
    // advances 10 + 4 * 10 = 50, just far enough for the fifth tick at 1050. The cast makes the
    // product 64 bits wide, since a long wait may not fit an int.
    w.runtime.advance(w.runtime.next_tick(timer) - w.runtime.now()
                      + static_cast<std::int64_t>(ticks_before_end - 1) * timer.interval());
    return true;
}

// Whether the button can be used is asked once, before the first click. A run of fewer than one
// click is refused, so callers may pass a difference that has reached zero or gone below it.
bool clicks(World& w, CommandButton& button, int times)
{
    if (!w.runtime.can_use(button) || times < 1)
        return false;
    for (int i = 0; i < times; ++i)
        w.runtime.click(button);
    return true;
}

// Gives the position of the first item equal to the text, or -1 if there is none.
int entry(const std::vector<std::string>& items, std::string_view text)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}

// A node stores its action as a position in this vector, so the order must not change during a
// search. An action added here is tried from every expanded screen, and one that leads to new
// screens can multiply their number at each further depth.
std::vector<Action> action_set()
{
    std::vector<Action> actions;
    // The lambdas capture nothing and so convert to plain function pointers, which the loop below
    // copies into the actions. Nothing refers to this table after the function returns.
    const struct {
        const char* name;
        CommandButton& (*button)(app::frm_Main&);
        bool opens_window;
    } buttons[] = {
        { "Command7", [](app::frm_Main& m) -> CommandButton& { return m.time_page.Command7; }, false },
        { "Command6", [](app::frm_Main& m) -> CommandButton& { return m.time_page.Command6; }, false },
        { "Command4", [](app::frm_Main& m) -> CommandButton& { return m.time_page.Command4; }, false },
        { "Command5", [](app::frm_Main& m) -> CommandButton& { return m.time_page.Command5; }, false },
        { "cmb_exp_Time", [](app::frm_Main& m) -> CommandButton& { return m.time_page.cmb_exp_Time; }, true },
        { "cmb_Setting2", [](app::frm_Main& m) -> CommandButton& { return m.count_page.cmb_Setting2; }, false },
        { "cmb_Start2", [](app::frm_Main& m) -> CommandButton& { return m.count_page.cmb_Start2; }, false },
        { "cmb_Stop2", [](app::frm_Main& m) -> CommandButton& { return m.count_page.cmb_Stop2; }, false },
        { "cmb_Reset2", [](app::frm_Main& m) -> CommandButton& { return m.count_page.cmb_Reset2; }, false },
        { "cmb_exp_Count", [](app::frm_Main& m) -> CommandButton& { return m.count_page.cmb_exp_Count; }, true },
        { "cmb_Ver", [](app::frm_Main& m) -> CommandButton& { return m.cmb_Ver; }, true },
        { "cmb_Close", [](app::frm_Main& m) -> CommandButton& { return m.cmb_Close; }, false },
    };
    for (const auto& b : buttons)
        actions.push_back({ std::string("click ") + b.name, [f = b.button](World& w) { return click(w, f); }, b.opens_window });
    actions.push_back({ "close box", [](World& w) { return w.runtime.close_box(w.main); } });
    for (int page : { 0, 1 })
        actions.push_back({ "tab " + std::to_string(page), [page](World& w) { return w.runtime.select_tab(w.main.SSTab1, page); } });

    const auto& targets = texts::time_attack::targets;
    for (auto target : { targets.front(), targets.back() }) {
        actions.push_back({ "choose " + std::string(target) + " in Combo6", [target](World& w) {
                               auto& combo = w.main.time_page.Combo6;
                               return w.runtime.choose(combo, entry(combo.items(), target));
                           } });
    }
    actions.push_back({ "type 10 into Combo6", [](World& w) { return w.runtime.type(w.main.time_page.Combo6, "10"); } });
    const auto& values = texts::count_attack::amplification_entries;
    for (auto value : { values.front(), values.back() }) {
        actions.push_back({ "choose " + std::string(value) + " in Combo3", [value](World& w) {
                               auto& combo = w.main.count_page.Combo3;
                               return w.runtime.choose(combo, entry(combo.items(), value));
                           } });
    }
    // The smallest and the largest value a player can type, an empty field and a bad text.
    for (const char* text : { "1", "2147483647", "", "abc" }) {
        actions.push_back({ "type \"" + std::string(text) + "\" into Combo3",
                            [text](World& w) { return w.runtime.type(w.main.count_page.Combo3, text); } });
    }

    actions.push_back({ "next tick of Timer3", [](World& w) { return next_tick(w, w.main.time_page.Timer3); } });
    actions.push_back({ "next tick of Timer2", [](World& w) { return next_tick(w, w.main.count_page.Timer2); } });
    // The number of ticks is worked out when the action runs, from the screen it runs on, so one
    // action serves every screen.
    actions.push_back({ "on to the tick before the overflow",
                        [](World& w) { return jump(w, w.main.time_page.Timer3, ticks_to_overflow(w.main)); } });
    actions.push_back({ "on to the tick before the gauge is full",
                        [](World& w) { return jump(w, w.main.count_page.Timer2, ticks_to_full_gauge(w.main)); } });
    actions.push_back({ "click Command6 until one click is left", [](World& w) {
                           auto& p = w.main.time_page;
                           const auto& left = p.Label14.caption();
                           // The caption is read as a number only if it is digits throughout. With
                           // an empty or other caption the action counts as refused.
                           bool counted = !left.empty() && left.find_first_not_of("0123456789") == std::string::npos;
                           // A caption of 10 gives 9 clicks and leaves one. A caption of 1 gives
                           // 0, which clicks refuses, so the last click is left to the plain click
                           // action.
                           return counted && clicks(w, p.Command6, static_cast<int>(counters::read_decimal(left)) - 1);
                       } });
    actions.push_back({ "click cmb_Start2 up to 1099 clicks", [](World& w) {
                           auto& p = w.main.count_page;
                           // The three gauges are read as hundreds, tens and ones: 3, 4 and 7 make
                           // 347, which leaves 1099 - 347 = 752 clicks. From 1099 on, the action
                           // is refused.
                           float total = 100 * p.pgb_Hand.value() + 10 * p.pgb_Ten.value() + p.pgb_One.value();
                           return clicks(w, p.cmb_Start2, 1099 - static_cast<int>(total));
                       } });
    return actions;
}

// The parent is an index because m_nodes grows during the search and may move its elements.
struct Node {
    std::size_t parent;
    std::size_t action;
    // Taken against the start screen and not the parent's, so a screen is rebuilt in one step
    // without walking its path.
    StateDelta delta;
};

class Explorer {
public:
    Explorer(int max_depth, std::size_t max_violations)
        : m_actions(action_set())
        , m_max_depth(max_depth)
        , m_max_violations(max_violations)
    {
        m_report.actions = m_actions.size();
    }

    // Meant for one call per Explorer, as it moves the report out and leaves the seen screens
    // behind.
    ExhaustiveReport run()
    {
        new_world();
        // Must be taken before any action runs, because every delta is measured from it.
        m_base = screen_state(m_world->main, m_world->runtime);
        // The root's action number is a placeholder. path_to stops at the root before it would
        // read it.
        m_nodes.push_back({ no_parent, 0, {} });
        m_seen.insert(key_of(m_base));
        note_page_states();
        std::vector<std::size_t> frontier { 0 };
        for (int depth = 0; depth < m_max_depth && !frontier.empty() && !stopped(); ++depth) {
            std::vector<std::size_t> next;
            for (std::size_t node : frontier) {
                expand(node, next);
                if (stopped())
                    break;
            }
            m_report.depth = depth + 1;
            frontier = std::move(next);
        }
        // Earlier worlds handed over their transitions when they were replaced; those of the last
        // world are still in its watch.
        for (const auto& t : m_world->watch.transitions())
            m_transitions.insert(t);
        m_report.unexplored = frontier.size();
        // An ended program has no screen and so no key in m_seen, hence the extra one.
        m_report.states = m_seen.size() + (m_ended_seen ? 1 : 0);
        m_report.transitions = m_transitions;
        return std::move(m_report);
    }

private:
    static constexpr std::size_t no_parent = static_cast<std::size_t>(-1);

    // A limit of 0 is met from the beginning, so nothing is expanded then.
    bool stopped() const { return m_report.violations.size() >= m_max_violations; }

    // The transitions live in the old world's watch and would be lost with it, so they are
    // collected first. The hooks belong to the runtime and have to be set again for each world.
    void new_world()
    {
        if (m_world) {
            for (const auto& t : m_world->watch.transitions())
                m_transitions.insert(t);
        }
        m_world = std::make_unique<World>();
        m_world->runtime.on_message = [this](const headless::Message& message) {
            // The watch goes first, so that the message is noted on the handler call that showed
            // it before the invariants are checked.
            m_world->watch.message_opened(message);
            check_now({ m_world->watch.stopwatch_tick_waiting(), true }, "while the message \"" + message.text + "\" is open");
        };
        m_world->runtime.on_modal = [this](Form& form) {
            check_now({}, "while " + form.name() + " is open");
            if (auto* exp = dynamic_cast<windows::frm_Exp*>(&form)) {
                if (exp->frm_exp_Time.visible() == exp->frm_exp_Count.visible())
                    fault("the explanation window shows both panels or none");
            }
        };
    }

    void check_now(Moment moment, const std::string& when)
    {
        for (auto& v : m_invariants.check(m_world->main, &m_world->runtime, moment))
            fault(v + " (" + when + ")");
    }

    // Walks from the node up to the root and then reverses the names, giving for example "tab 1,
    // close box".
    std::string path_to(std::size_t node) const
    {
        std::vector<std::string> steps;
        for (std::size_t n = node; m_nodes[n].parent != no_parent; n = m_nodes[n].parent)
            steps.push_back(m_actions[m_nodes[n].action].name);
        std::string text;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            text += (text.empty() ? "" : ", ") + *it;
        return text.empty() ? "at start" : text;
    }

    // Reads m_current and m_current_action, which must already name the try in progress. Faults
    // past the limit are dropped, so callers may report several in a row without asking.
    void fault(const std::string& what)
    {
        if (stopped())
            return;
        m_report.violations.push_back(path_to(m_current) + ", then " + m_actions[m_current_action].name + ": " + what);
    }

    void note_page_states()
    {
        m_report.page_states.insert({ Page::Time, static_cast<int>(time_attack::page_state(m_world->main.time_page)) });
        m_report.page_states.insert({ Page::Count, static_cast<int>(count_attack::page_state(m_world->main.count_page)) });
    }

    void expand(std::size_t node, std::vector<std::size_t>& next)
    {
        m_current = node;
        // Kept for the whole loop: it is what the world is restored to and what later screens are
        // compared with.
        ScreenState state = apply(m_base, m_nodes[node].delta);
        StateKey state_key = key_of(state);
        // True while the world may differ from this node's screen. It starts true because the
        // world still shows what the previous node left. Actions that change nothing leave it
        // false and save a restore.
        bool dirty = true;
        for (std::size_t a = 0; a < m_actions.size() && !stopped(); ++a) {
            m_current_action = a;
            if (dirty) {
                // An ended program is not restored but replaced, and the new world is then brought
                // to this screen.
                if (m_world->runtime.ended())
                    new_world();
                restore(m_world->main, m_world->runtime, state);
                dirty = false;
            }
            auto& world = *m_world;
            // Messages of earlier tries must go, or the check after quitting would blame them on
            // this action. The invariants are primed here because they need the screen from before
            // the action.
            world.runtime.clear_messages();
            m_invariants.prime(world.main);
            ++m_report.tries;
            bool taken = m_actions[a].act(world);
            for (auto& v : world.watch.take_violations())
                fault(v);

            // No screen is left to check or compare, so this branch does its own checks and skips
            // the rest.
            if (world.runtime.ended()) {
                if (auto left = left_after_quit(world); !left.empty())
                    fault(left);
                if (!world.runtime.messages().empty())
                    fault("quitting showed \"" + world.runtime.messages().front().text + '"');
                m_ended_seen = true;
                dirty = true;
                continue;
            }
            check_now({}, "after it");
            note_page_states();
            // Keys are compared first, so the full screen is read only after an action that
            // changed something.
            StateKey after_key = current_key(world.main, world.runtime);
            if (after_key == state_key)
                continue;
            dirty = true;
            ScreenState after = screen_state(world.main, world.runtime);
            if (!taken)
                fault("refused, it changed the screen: " + first_difference(world.main, state, after));
            if (m_actions[a].opens_window)
                fault("opening and closing a window changed the screen: " + first_difference(world.main, state, after));
            // True only the first time a key turns up. As depths are finished in order, the path
            // stored with a screen is one of the shortest to it.
            if (m_seen.insert(after_key).second) {
                m_nodes.push_back({ node, a, delta(m_base, after) });
                next.push_back(m_nodes.size() - 1);
            }
        }
        m_nodes[node].delta = {}; // expanded: only its place in the paths is still needed
    }

    std::vector<Action> m_actions;
    int m_max_depth;
    std::size_t m_max_violations;
    std::unique_ptr<World> m_world;
    Invariants m_invariants;
    // The start screen, set once in run.
    ScreenState m_base;
    std::vector<Node> m_nodes;
    std::unordered_set<StateKey, StateKeyHash> m_seen;
    bool m_ended_seen = false;
    std::set<Transition> m_transitions;
    // With m_current_action, the try that fault names.
    std::size_t m_current = 0;
    std::size_t m_current_action = 0;
    ExhaustiveReport m_report;
};

} // namespace

ExhaustiveReport explore_exhaustively(int max_depth, std::size_t max_violations)
{
    Explorer explorer(max_depth, max_violations);
    return explorer.run();
}

} // namespace tappaloo::explore
