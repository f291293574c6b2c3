#include "platform/headless/headless_runtime.h"

#include "platform/assert.h"
#include "platform/can_use.h"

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
    while (auto due = ticks().next_due()) {
        if (ms_at(*due) > std::max(target, m_now))
            break;
        m_now = std::max(m_now, ms_at(*due));
        ticks().deliver(at(m_now));
    }
    m_now = std::max(m_now, target);
}

std::int64_t HeadlessRuntime::next_tick(const Timer& timer) const
{
    auto due = ticks().due(timer);
    return due ? ms_at(*due) : -1;
}

bool HeadlessRuntime::window_reachable(const Form& form) const
{
    if (ended() || m_open_messages > 0 || !form.loaded())
        return false;
    return modal_loops().empty() || modal_form() == &form;
}

bool HeadlessRuntime::can_use(const Control& control) const
{
    return platform::can_use(control, window_reachable(control.form()));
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
    if (!window_reachable(form))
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
    if (!window_reachable(form))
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
void HeadlessRuntime::show_message_box(std::string_view text, MessageStyle style)
{
    Message shown { std::string(text), style, std::string(application_title) };
    m_messages.push_back(shown);
    ++m_open_messages;
    if (on_message)
        on_message(shown);
    --m_open_messages;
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

WindowMetrics HeadlessRuntime::window_metrics(BorderStyle style) const
{
    return m_metrics.at(style);
}

} // namespace tappaloo::platform::headless
