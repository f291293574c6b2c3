#pragma once

// The back end's side of the control runtime: the interface through which the controls tell
// their back end what changed. Only the controls (Form and Timer) call it; the game sees the
// narrow Runtime of runtime.h, which gives no way to reach a Host.
//
// A back end plugs in by implementing, in one class derived from both Runtime and Host:
//
//   Runtime (what the game calls)
//     message_box(text, style)  a modal box with one OK button and the application title;
//                               returns when it is closed; timers go on meanwhile.
//     show_modal(form)          loads the form if needed, shows it modally over the top
//                               window and returns once it is unloaded; timers go on.
//     host()                    returns itself as the Host of its forms (private; only Form
//                               asks).
//   Host (what the controls call)
//     form_loaded(form)         the form has run Form_Load: draw it, and start its running
//                               timers (TickSchedule::start_form).
//     form_unloaded(form)       stop the form's timers (TickSchedule::stop_form), stop drawing
//                               it and finish a modal display of it; the start-up window's
//                               unload ends the program and every timer.
//     form_destroyed(form)      the object is going away, loaded or not: drop what was drawn
//                               of it and never touch it again.
//     timer_changed(timer)      a new interval (never the same one again): 0 or an unloaded
//                               form stops it (TickSchedule::stop), any other value restarts
//                               the wait from now (TickSchedule::start).
//     timer_destroyed(timer)    forget the timer (TickSchedule::stop).
//     window_metrics(style)     the frame around a client area and the smallest outer size,
//                               in pixels: classic_window_metrics() until the back end knows
//                               the real ones.
//   and, around them:
//     the rules of modality of modality.h: derive from Modality, implement its hooks (make a
//     window, present it, run and wake a nested loop, drop a window, leave every loop), and
//     call its open_window, close_window, forget_form and show_modal_loop from form_loaded,
//     form_unloaded, form_destroyed and show_modal;
//     one TickSchedule fed with the back end's clock: wake up when next_due() falls due and
//     call deliver(now) then; re-arm the wake-up after every change of the schedule;
//     a renderer that observes each loaded form (Form::add_observer) and keeps its drawing in
//     step with the controls' properties, and turns the player's input into the controls'
//     own actions (CommandButton::click, ComboBox::choose, TabControl::set_current, ...) only
//     for a control that is shown, enabled and not blocked by a modal window or a box.

#include "platform/form.h"

namespace tappaloo::platform {

// Frame and caption bar around a window's client area, and the smallest outer size the
// platform allows, in pixels.
struct WindowMetrics {
    int frame_left = 0;
    int frame_top = 0; // the caption bar included
    int frame_right = 0;
    int frame_bottom = 0;
    int min_outer_width = 0;
    int min_outer_height = 0;
};

// Windows' classic frames: a 3 px border, a 22 px caption bar (18 px for a tool window) and a
// smallest outer size of 112 × 27 px for a window with a caption bar (112 × 23 px for a tool
// window).
constexpr WindowMetrics classic_window_metrics(BorderStyle style)
{
    if (style == BorderStyle::FixedToolWindow)
        return { 3, 18, 3, 3, 112, 23 };
    return { 3, 22, 3, 3, 112, 27 };
}

class Host {
public:
    virtual ~Host() = default;

    virtual void form_loaded(Form& form) = 0;
    virtual void form_unloaded(Form& form) = 0;
    virtual void form_destroyed(Form& form) = 0;
    virtual void timer_changed(Timer& timer) = 0;
    virtual void timer_destroyed(Timer& timer) = 0;
    virtual WindowMetrics window_metrics(BorderStyle style) const = 0;
};

} // namespace tappaloo::platform
