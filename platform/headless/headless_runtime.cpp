#include "platform/headless/headless_runtime.h"

#include "platform/assert.h"

#include <algorithm>

namespace tappaloo::platform::headless {

HeadlessRuntime::HeadlessRuntime()
{
    for (auto style : { BorderStyle::FixedSingle, BorderStyle::FixedDialog, BorderStyle::FixedToolWindow })
        m_metrics[style] = classic_window_metrics(style);
}

HeadlessRuntime::~HeadlessRuntime() = default;

void HeadlessRuntime::run(Form& main)
{
    start_program(main);
}

TickSchedule::TimePoint HeadlessRuntime::at(std::int64_t ms)
{
    return TickSchedule::TimePoint {} + std::chrono::milliseconds(ms);
}

std::int64_t HeadlessRuntime::ms_at(TickSchedule::TimePoint time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

void HeadlessRuntime::advance(std::int64_t ms)
{
    TAPPALOO_ASSERT(ms >= 0, "the clock only moves on");
    std::int64_t target = m_now + ms;
    // A nested advance (a box held open inside a handler) may move the clock past the target:
    // ticks due by now are overdue either way. The clock reads each tick's due time while its
    // handler runs.
    while (auto due = m_ticks.next_due()) {
        if (ms_at(*due) > std::max(target, m_now))
            break;
        m_now = std::max(m_now, ms_at(*due));
        m_ticks.deliver(at(m_now));
    }
    m_now = std::max(m_now, target);
}

std::int64_t HeadlessRuntime::next_tick(const Timer& timer) const
{
    auto due = m_ticks.due(timer);
    return due ? ms_at(*due) : -1;
}

bool HeadlessRuntime::accepts_input(const Form& form) const
{
    if (ended() || m_open_messages > 0 || !form.loaded())
        return false;
    return modal_loops().empty() || modal_form() == &form;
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
    show_modal_loop(form);
}

std::unique_ptr<ScreenlessWindow> HeadlessRuntime::make_window(Form&, ScreenlessWindow*)
{
    return std::make_unique<ScreenlessWindow>();
}

void HeadlessRuntime::present(ScreenlessWindow& window, ScreenlessWindow*)
{
    window.shown = true;
}

// The test plays the modal window; one it leaves open is closed by its close box.
void HeadlessRuntime::run_modal_loop(ScreenlessWindow& window, ScreenlessWindow*, ModalLoop& modal)
{
    window.shown = true;
    if (on_modal)
        on_modal(*modal.form);
    if (!modal.done && !ended())
        modal.form->unload();
}

// Nothing is drawn of a form here, and no handler of a window can still be running.
void HeadlessRuntime::drop_window(std::unique_ptr<ScreenlessWindow>) {}

void HeadlessRuntime::program_ended()
{
    // The program ends with the start-up window: every timer goes with it.
    m_ticks.clear();
}

void HeadlessRuntime::form_loaded(Form& form)
{
    if (open_window(form))
        m_ticks.start_form(form, at(m_now));
}

void HeadlessRuntime::form_unloaded(Form& form)
{
    m_ticks.stop_form(form);
    close_window(form);
}

// Its timers tell of their own end.
void HeadlessRuntime::form_destroyed(Form& form)
{
    forget_form(form);
}

void HeadlessRuntime::timer_changed(Timer& timer)
{
    if (timer.interval() == 0 || !timer.form().loaded())
        m_ticks.stop(timer);
    else
        m_ticks.start(timer, at(m_now));
}

void HeadlessRuntime::timer_destroyed(Timer& timer)
{
    m_ticks.stop(timer);
}

WindowMetrics HeadlessRuntime::window_metrics(BorderStyle style) const
{
    return m_metrics.at(style);
}

} // namespace tappaloo::platform::headless
