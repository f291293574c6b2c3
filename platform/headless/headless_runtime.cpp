#include "platform/headless/headless_runtime.h"

#include "platform/assert.h"

#include <algorithm>

namespace tappaloo::platform::headless {

HeadlessRuntime::HeadlessRuntime()
{
    // Windows' classic frames: a 3 px border, a 22 px caption bar (18 px for a tool window)
    // and a smallest outer size of 112 × 27 px for a window with a caption bar.
    m_metrics[BorderStyle::FixedSingle] = { 3, 22, 3, 3, 112, 27 };
    m_metrics[BorderStyle::FixedDialog] = { 3, 22, 3, 3, 112, 27 };
    m_metrics[BorderStyle::FixedToolWindow] = { 3, 18, 3, 3, 112, 23 };
}

HeadlessRuntime::~HeadlessRuntime() = default;

void HeadlessRuntime::run(Form& main)
{
    m_main = &main;
    main.load();
}

void HeadlessRuntime::advance(std::int64_t ms)
{
    TAPPALOO_ASSERT(ms >= 0, "the clock only moves on");
    std::int64_t target = m_now + ms;
    for (;;) {
        // The earliest due tick of a timer whose handler is not running.
        Timer* next = nullptr;
        Schedule best {};
        for (auto& [timer, schedule] : m_timers) {
            // A nested advance (a box held open inside a handler) may have moved the clock
            // past the target: ticks due by now are overdue either way.
            if (timer->firing() || schedule.due > std::max(target, m_now))
                continue;
            if (!next || schedule.due < best.due
                || (schedule.due == best.due && schedule.started < best.started)) {
                next = timer;
                best = schedule;
            }
        }
        if (!next)
            break;
        m_now = std::max(m_now, best.due);
        // The next tick is booked before the handler runs, so that a handler which restarts or
        // stops its timer overrides it.
        m_timers[next].due += next->interval();
        next->fire();
    }
    m_now = std::max(m_now, target);
}

std::int64_t HeadlessRuntime::next_tick(const Timer& timer) const
{
    auto it = m_timers.find(const_cast<Timer*>(&timer));
    return it == m_timers.end() ? -1 : it->second.due;
}

bool HeadlessRuntime::accepts_input(const Form& form) const
{
    if (m_ended || m_open_messages > 0 || !form.loaded())
        return false;
    return m_modal.empty() || m_modal.back() == &form;
}

bool HeadlessRuntime::can_use(const Control& control) const
{
    return accepts_input(control.form()) && control.is_shown() && control.is_enabled_in_chain();
}

bool HeadlessRuntime::click(CommandButton& button)
{
    if (!can_use(button))
        return false;
    button.form().set_focus(button);
    button.click();
    return true;
}

bool HeadlessRuntime::choose(ComboBox& combo, int index)
{
    if (!can_use(combo) || index < 0 || index >= static_cast<int>(combo.items().size()))
        return false;
    combo.choose(index);
    return true;
}

bool HeadlessRuntime::type(ComboBox& combo, std::string text)
{
    if (!can_use(combo) || combo.style() != ComboStyle::Editable)
        return false;
    combo.set_text(std::move(text));
    return true;
}

bool HeadlessRuntime::select_tab(TabControl& tab, int index)
{
    if (!can_use(tab) || index < 0 || index >= tab.page_count())
        return false;
    tab.set_current(index);
    return true;
}

bool HeadlessRuntime::press_key(Form& form, Key key)
{
    if (!accepts_input(form))
        return false;
    switch (key) {
    case Key::Tab:
    case Key::ShiftTab:
        form.focus_next(key == Key::ShiftTab);
        return true;
    case Key::Enter:
    case Key::Space: {
        auto* button = dynamic_cast<CommandButton*>(form.focused());
        if (!button || !can_use(*button))
            return false;
        button->click();
        return true;
    }
    case Key::Escape:
        // No window has a cancel button.
        return false;
    }
    return false;
}

bool HeadlessRuntime::close_box(Form& form)
{
    if (!accepts_input(form))
        return false;
    form.unload();
    return true;
}

void HeadlessRuntime::set_window_metrics(BorderStyle style, WindowMetrics metrics)
{
    m_metrics[style] = metrics;
}

// A timer's tick opens its box whether or not a box is open already, so boxes nest. The answer
// gets its own copy: a box opened inside it adds to the list and may move its entries.
void HeadlessRuntime::message_box(std::string_view text, MessageStyle style)
{
    Message shown { std::string(text), style, std::string(application_title) };
    m_messages.push_back(shown);
    ++m_open_messages;
    if (on_message)
        on_message(shown);
    --m_open_messages;
}

void HeadlessRuntime::show_modal(Form& form)
{
    if (!form.loaded())
        form.load();
    m_modal.push_back(&form);
    if (on_modal)
        on_modal(form);
    if (form.loaded() && !m_ended)
        form.unload();
    m_modal.erase(std::remove(m_modal.begin(), m_modal.end(), &form), m_modal.end());
}

void HeadlessRuntime::form_loaded(Form& form)
{
    for (auto* control : form.controls()) {
        if (auto* timer = dynamic_cast<Timer*>(control); timer && timer->interval() > 0)
            timer_changed(*timer);
    }
}

void HeadlessRuntime::form_unloaded(Form& form)
{
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (&it->first->form() == &form)
            it = m_timers.erase(it);
        else
            ++it;
    }
    if (&form == m_main) {
        // The program ends with the start-up window: every timer goes with it.
        m_timers.clear();
        m_ended = true;
    }
}

void HeadlessRuntime::timer_changed(Timer& timer)
{
    if (timer.interval() == 0 || !timer.form().loaded()) {
        m_timers.erase(&timer);
        return;
    }
    m_timers[&timer] = { m_now + timer.interval(), m_started++ };
}

void HeadlessRuntime::timer_destroyed(Timer& timer)
{
    m_timers.erase(&timer);
}

WindowMetrics HeadlessRuntime::window_metrics(BorderStyle style) const
{
    return m_metrics.at(style);
}

} // namespace tappaloo::platform::headless
