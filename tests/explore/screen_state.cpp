/*
 * Reads a window's changeable properties into a plain value, digests them into a key, and puts a
 * window back into such a value. A key comes either from a stored state or straight from the live
 * controls, and both ways have to read the same properties in the same order. Restoring writes the
 * controls, replays the timers' waits by moving the runtime's clock, and then compares the two
 * keys. Controls are matched by their index in the window throughout, so states are comparable
 * only between windows of one definition.
 */
#include "tests/explore/screen_state.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace tappaloo::explore {

using namespace platform;

namespace {

// Every field is assigned, so that a reused state keeps its strings' storage.
void fill(ControlState& state, const Control& control, const headless::HeadlessRuntime& runtime)
{
    state.caption = control.caption();
    state.enabled = control.enabled();
    state.visible = control.visible();
    state.rect = control.rect();
    // These defaults stand for a property that the kind of control lacks. The digest of a live
    // control starts from the same ones, or the two keys would differ.
    state.value = 0;
    state.max = 0;
    state.text.clear();
    state.list_index = -1;
    state.interval = 0;
    state.due_in = 0;
    state.current = 0;
    if (const auto* bar = dynamic_cast<const ProgressBar*>(&control)) {
        state.value = bar->value();
        state.max = bar->max();
    } else if (const auto* combo = dynamic_cast<const ComboBox*>(&control)) {
        state.text = combo->text();
        state.list_index = combo->list_index();
    } else if (const auto* timer = dynamic_cast<const Timer*>(&control)) {
        state.interval = timer->interval();
        if (timer->interval() > 0) {
            auto due = runtime.next_tick(*timer);
            // Relative to now, so the same wait at another time is the same state: a tick due at
            // 5300 with the clock at 5000 gives 300. A running timer with no tick to come gets -1,
            // which restore refuses.
            state.due_in = due < 0 ? -1 : due - runtime.now();
        }
    } else if (const auto* tabs = dynamic_cast<const TabControl*>(&control)) {
        state.current = tabs->current();
    }
}

ControlState state_of(const Control& control, const headless::HeadlessRuntime& runtime)
{
    ControlState state;
    fill(state, control, runtime);
    return state;
}

// Two 64-bit digests mixed word by word, in step.
class Digest {
public:
    void word(std::uint64_t w)
    {
        // Each step can be undone, as the multiplier is odd, so two digests that differ stay
        // different when the same word follows. The order of the words counts, so both kinds of
        // key have to feed them alike.
        m_a = (m_a ^ w) * 0x9e3779b97f4a7c15ULL;
        m_a ^= m_a >> 32;
        m_b = (m_b + w) * 0xc2b2ae3d27d4eb4fULL;
        m_b ^= m_b >> 29;
    }
    void number(float f) { word(std::bit_cast<std::uint32_t>(f)); }
    void text(std::string_view t)
    {
        // The length keeps texts of different lengths apart even if their hashes agree. std::hash
        // promises equal results only within one run of the program, so a key means nothing to
        // another run.
        word(t.size());
        word(std::hash<std::string_view> {}(t));
    }
    StateKey key() const { return { m_a, m_b }; }

private:
    std::uint64_t m_a = 0x243f6a8885a308d3ULL;
    std::uint64_t m_b = 0x13198a2e03707344ULL;
};

// The one digest of a control's state, fed from a ControlState or from the control itself.
void digest(Digest& d, std::string_view caption, bool enabled, bool visible, const Rect& rect, float value, float max,
            std::string_view text, int list_index, int interval, std::int64_t due_in, int current)
{
    d.text(caption);
    d.word((enabled ? 1U : 0U) | (visible ? 2U : 0U));
    d.number(rect.left);
    d.number(rect.top);
    d.number(rect.width);
    d.number(rect.height);
    d.number(value);
    d.number(max);
    d.text(text);
    d.word(static_cast<std::uint64_t>(list_index));
    d.word(static_cast<std::uint64_t>(interval));
    d.word(static_cast<std::uint64_t>(due_in));
    d.word(static_cast<std::uint64_t>(current));
}

void digest(Digest& d, const ControlState& s)
{
    digest(d, s.caption, s.enabled, s.visible, s.rect, s.value, s.max, s.text, s.list_index, s.interval, s.due_in, s.current);
}

void digest(Digest& d, const Control& control, const headless::HeadlessRuntime& runtime)
{
    // Follows fill without copying the strings into a ControlState. Its branches and defaults have
    // to match fill's, or current_key and key_of disagree about the same window and restore
    // throws.
    float value = 0;
    float max = 0;
    std::string_view text;
    int list_index = -1;
    int interval = 0;
    std::int64_t due_in = 0;
    int current = 0;
    if (const auto* bar = dynamic_cast<const ProgressBar*>(&control)) {
        value = bar->value();
        max = bar->max();
    } else if (const auto* combo = dynamic_cast<const ComboBox*>(&control)) {
        text = combo->text();
        list_index = combo->list_index();
    } else if (const auto* timer = dynamic_cast<const Timer*>(&control)) {
        interval = timer->interval();
        if (interval > 0) {
            auto due = runtime.next_tick(*timer);
            due_in = due < 0 ? -1 : due - runtime.now();
        }
    } else if (const auto* tabs = dynamic_cast<const TabControl*>(&control)) {
        current = tabs->current();
    }
    digest(d, control.caption(), control.enabled(), control.visible(), control.rect(), value, max, text, list_index, interval,
           due_in, current);
}

std::string describe(const Rect& r)
{
    std::ostringstream out;
    out << r.left << ',' << r.top << ' ' << r.width << 'x' << r.height;
    return out.str();
}

std::string difference(const std::string& name, const ControlState& a, const ControlState& b)
{
    std::ostringstream out;
    out << name << ": ";
    if (a.caption != b.caption)
        out << "caption \"" << a.caption << "\" / \"" << b.caption << '"';
    else if (a.enabled != b.enabled)
        out << "enabled " << a.enabled << " / " << b.enabled;
    else if (a.visible != b.visible)
        out << "visible " << a.visible << " / " << b.visible;
    else if (a.rect != b.rect)
        out << "rect " << describe(a.rect) << " / " << describe(b.rect);
    else if (a.value != b.value || a.max != b.max)
        out << "value " << a.value << " of " << a.max << " / " << b.value << " of " << b.max;
    else if (a.text != b.text || a.list_index != b.list_index)
        out << "text \"" << a.text << "\" (" << a.list_index << ") / \"" << b.text << "\" (" << b.list_index << ')';
    else if (a.interval != b.interval || a.due_in != b.due_in)
        out << "interval " << a.interval << " due in " << a.due_in << " / " << b.interval << " due in " << b.due_in;
    else if (a.current != b.current)
        out << "page " << a.current << " / " << b.current;
    else
        return {};
    // Names only the first pair that differs; with all fields equal, the name already written is
    // dropped and the result is empty.
    return out.str();
}

// Only what differs is written, so that restoring a similar state is quick.
void set_control(Control& control, const ControlState& s)
{
    if (control.caption() != s.caption)
        control.set_caption(s.caption);
    control.set_enabled(s.enabled);
    control.set_visible(s.visible);
    control.set_rect(s.rect);
    if (auto* bar = dynamic_cast<ProgressBar*>(&control)) {
        // The value goes to 0 before the maximum drops below it, so it never lies above the
        // maximum on the way. From 50 of 100 to 5 of 10: value 0, maximum 10, value 5.
        if (bar->value() > s.max)
            bar->set_value(0);
        bar->set_max(s.max);
        bar->set_value(s.value);
    } else if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
        // An editable box is restored from its text, any other from its list index. The property
        // not written here is still compared by the keys at the end of restore.
        if (combo->style() == ComboStyle::Editable) {
            if (combo->text() != s.text)
                combo->set_text(s.text);
        } else
            combo->choose(s.list_index);
    } else if (auto* tabs = dynamic_cast<TabControl*>(&control)) {
        tabs->set_current(s.current);
    }
}

} // namespace

ScreenState screen_state(const Form& form, const headless::HeadlessRuntime& runtime)
{
    ScreenState state;
    state.form = state_of(form, runtime);
    state.controls.reserve(form.controls().size());
    for (const auto* control : form.controls())
        state.controls.push_back(state_of(*control, runtime));
    return state;
}

StateKey key_of(const ScreenState& state)
{
    Digest d;
    digest(d, state.form);
    for (const auto& control : state.controls)
        digest(d, control);
    return d.key();
}

StateKey current_key(const Form& form, const headless::HeadlessRuntime& runtime)
{
    Digest d;
    digest(d, form, runtime);
    for (const auto* control : form.controls())
        digest(d, *control, runtime);
    return d.key();
}

StateDelta delta(const ScreenState& base, const ScreenState& state)
{
    // The window's own state is not recorded, nor is a control that only base has. Applying the
    // delta gives the state back only if the two agree in these.
    StateDelta result;
    for (std::size_t i = 0; i < state.controls.size(); ++i) {
        if (i >= base.controls.size() || !(base.controls[i] == state.controls[i]))
            result.changed.emplace_back(i, state.controls[i]);
    }
    return result;
}

ScreenState apply(const ScreenState& base, const StateDelta& delta)
{
    ScreenState state = base;
    for (const auto& [index, control] : delta.changed)
        state.controls.at(index) = control;
    return state;
}

void restore(Form& form, headless::HeadlessRuntime& runtime, const ScreenState& state)
{
    const auto& controls = form.controls();
    if (controls.size() != state.controls.size())
        throw std::logic_error("a screen state is restored only into a window of its definition");

    struct Start {
        Timer* timer;
        int interval;
        std::int64_t waited;
    };
    std::vector<Start> starts;
    set_control(form, state.form);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (auto* timer = dynamic_cast<Timer*>(controls[i])) {
            // Every timer stops before the clock is moved below; one left running could tick
            // during an advance and run its handler.
            timer->set_interval(0);
            const auto& s = state.controls[i];
            if (s.interval > 0) {
                // A wait from 1 to the interval means that 0 to interval - 1 ms have passed since
                // the start, which the clock can replay without a tick. The -1 of a timer with no
                // tick to come fails here too.
                if (s.due_in < 1 || s.due_in > s.interval)
                    throw std::logic_error("a restored timer waits for a tick within one interval");
                starts.push_back({ timer, s.interval, s.interval - s.due_in });
            }
        }
        set_control(*controls[i], state.controls[i]);
    }

    // The timer that has waited longest starts first; the clock then moves on to where the next
    // one started. Every wait is shorter than its interval, so no tick falls on the way.
    std::stable_sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.waited > b.waited; });
    // With 700 and 200 ms waited, the first timer starts, the clock moves on 500, the second
    // starts, and the last advance of 200 leaves them at 700 and 200.
    for (std::size_t k = 0; k < starts.size(); ++k) {
        if (k > 0)
            runtime.advance(starts[k - 1].waited - starts[k].waited);
        starts[k].timer->set_interval(starts[k].interval);
    }
    if (!starts.empty())
        runtime.advance(starts.back().waited);

    // Catches a setter that did not take its value as given and a property that is not written
    // above. The full state is read again only for the message.
    if (!(current_key(form, runtime) == key_of(state)))
        throw std::logic_error("restoring a screen state missed it: " + first_difference(form, state, screen_state(form, runtime)));
}

std::string first_difference(const Form& form, const ScreenState& a, const ScreenState& b)
{
    if (auto text = difference(form.name(), a.form, b.form); !text.empty())
        return text;
    // Has to come before the loop, which indexes both lists by the count of the first.
    if (a.controls.size() != b.controls.size())
        return "different windows";
    for (std::size_t i = 0; i < a.controls.size(); ++i) {
        if (auto text = difference(form.controls()[i]->name(), a.controls[i], b.controls[i]); !text.empty())
            return text;
    }
    return {};
}

} // namespace tappaloo::explore
