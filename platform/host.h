#pragma once

// The back end's side of the control runtime: the interface through which the controls tell
// their back end what changed. Only the controls (Form and Timer) call it; the game sees the
// narrow Runtime of runtime.h, which gives no way to reach a Host.
//
// What a back end must do on each of these calls is the same for every back end, and written
// once in RuntimeBase (runtime_base.h), over the rules of modality (modality.h) and the tick
// schedule (tick_schedule.h):
//
//     form_loaded(form)         the form has run Form_Load: draw it, and start its running
//                               timers; nothing after the end of the program.
//     form_unloaded(form)       stop the form's timers, stop drawing it and finish a modal
//                               display of it; the start-up window's unload ends the program
//                               and every timer.
//     form_destroyed(form)      the object is going away, loaded or not: its timers stop, what
//                               was drawn of it goes, and it is never touched again.
//     timer_changed(timer)      a new interval (never the same one again): 0 or an unloaded
//                               form stops it, any other value restarts the wait from now;
//                               after the end of the program nothing starts again.
//     timer_destroyed(timer)    forget the timer.
//     window_metrics(style)     the frame around a client area and the smallest outer size,
//                               in pixels: classic_window_metrics() until the back end knows
//                               the real ones (the back end's own).
//
// A back end derives from RuntimeBase and implements its hooks (listed there), and has a
// renderer (renderer.h) that draws each loaded form and turns the player's input into the
// controls' own actions.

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
