/*
 * Owns a window's controls, takes the window through loading and unloading, and moves the keyboard
 * focus. The owning list and the plain pointer lists are filled together in adopt, so those
 * pointers stay good until the form is destroyed. The host hears of a load or unload after the
 * game's handler has run, and of destruction before any control is released. Outer sizes are not
 * stored but computed from the client area and the host's frame metrics.
 */
#include "platform/form.h"

#include "platform/host.h"
#include "platform/runtime.h"

#include <algorithm>

namespace tappaloo::platform {

Form::Form(std::string name, Runtime& runtime, Rect client)
    : Control(ControlKind::Form, std::move(name), *this, nullptr, client)
    , m_runtime(&runtime)
    , m_host(&runtime.host())
{
}

Form::~Form()
{
    m_host->form_destroyed(*this);
    // Timers tell the back end of their end, which must happen while the form is still whole.
    for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it)
        it->reset();
}

Control& Form::adopt(std::unique_ptr<Control> control)
{
    TAPPALOO_ASSERT(&control->form() == this, "a control belongs to the form that adopts it");
    // The check comes before the control is listed, since find would otherwise meet the control
    // itself.
    TAPPALOO_ASSERT(!find(control->name()), "control names are unique in a form");
    if (control->kind() == ControlKind::Timer)
        m_timers.push_back(static_cast<Timer*>(control.get()));
    m_controls.push_back(control.get());
    m_owned.push_back(std::move(control));
    return *m_controls.back();
}

Control* Form::find(std::string_view name) const
{
    for (auto* control : m_controls) {
        if (control->name() == name)
            return control;
    }
    return nullptr;
}

float Form::outer_width() const
{
    auto metrics = m_host->window_metrics(m_border_style);
    return client_width() + to_twips(metrics.frame_left + metrics.frame_right);
}

float Form::outer_height() const
{
    auto metrics = m_host->window_metrics(m_border_style);
    return client_height() + to_twips(metrics.frame_top + metrics.frame_bottom);
}

void Form::set_outer_width(float width)
{
    auto metrics = m_host->window_metrics(m_border_style);
    int outer = std::max(to_pixels(width), metrics.min_outer_width);
    // With frame edges of 3 pixels each and a smallest width of 100, a request for 80 pixels
    // becomes 100 outside and 94 inside.
    int client = std::max(outer - metrics.frame_left - metrics.frame_right, 0);
    set_rect({ left(), top(), to_twips(client), client_height() });
}

void Form::set_outer_height(float height)
{
    auto metrics = m_host->window_metrics(m_border_style);
    int outer = std::max(to_pixels(height), metrics.min_outer_height);
    int client = std::max(outer - metrics.frame_top - metrics.frame_bottom, 0);
    set_rect({ left(), top(), client_width(), to_twips(client) });
}

void Form::load()
{
    if (m_loaded)
        return;
    // Set before on_load runs, so a timer started in the handler reaches the host at once and a
    // nested load returns early.
    m_loaded = true;
    if (on_load)
        on_load();
    m_host->form_loaded(*this);
}

void Form::unload()
{
    if (!m_loaded)
        return;
    bool cancel = false;
    if (on_unload)
        on_unload(cancel);
    if (cancel)
        return;
    // A cancelled close never gets here: the form stays loaded and the host is not told. Once the
    // flag is cleared, a later load runs on_load again.
    m_loaded = false;
    m_host->form_unloaded(*this);
}

void Form::add_observer(ControlObserver& observer)
{
    TAPPALOO_ASSERT(std::find(m_observers.begin(), m_observers.end(), &observer) == m_observers.end(),
                    "an observer watches a form once");
    m_observers.push_back(&observer);
}

void Form::remove_observer(ControlObserver& observer)
{
    std::erase(m_observers, &observer);
}

void Form::set_focus_order(std::vector<Control*> order)
{
    m_focus_order = std::move(order);
}

void Form::set_focus(Control& control)
{
    TAPPALOO_ASSERT(&control.form() == this, "focus stays within its form");
    if (m_focused == &control)
        return;
    m_focused = &control;
    changed(Property::Focus);
}

void Form::focus_next(bool backwards)
{
    auto n = static_cast<int>(m_focus_order.size());
    if (n == 0)
        return;
    int at = -1;
    for (int i = 0; i < n; ++i) {
        if (m_focus_order[static_cast<std::size_t>(i)] == m_focused)
            at = i;
    }
    // At most n steps are tried, so the search ends with the focus unchanged when no control can
    // take it.
    for (int step = 1; step <= n; ++step) {
        // Adding n keeps the index from going negative, as % keeps the sign: one step back from 0
        // among 4 gives -1, then 3.
        int i = ((backwards ? at - step : at + step) % n + n) % n;
        auto* candidate = m_focus_order[static_cast<std::size_t>(i)];
        if (candidate->is_shown() && candidate->is_enabled_in_chain()) {
            set_focus(*candidate);
            return;
        }
    }
}

} // namespace tappaloo::platform
