#pragma once

// What every runtime does when a form loads, unloads or goes, when a timer changes or goes, and
// when the program ends, written once over the rules of modality and the tick schedule. A back
// end derives from RuntimeBase and implements only its hooks, with a renderer (renderer.h) for
// its windows:
//
//   tick_time()                   the clock the ticks run on, now
//   arm_wake_up()                 the schedule has changed: wake up when ticks().next_due()
//                                 falls due, then deliver the ticks due by then
//                                 (ticks().deliver) and arm again
//   show_message_box(text, style) a box over top_window(); returns when it is closed, while
//                                 the ticks go on. Space and Enter do not close it until it
//                                 has been open for message_box_key_delay on tick_time()
//                                 (message_box_keys.h); a click on OK does at once
//   leave_loops()                 the program has ended and every timer stopped: leave every
//                                 loop, the back end's own and the system's (an open box)
//   window_metrics(style)         (Host's) the frame around a client area and the smallest
//                                 outer size, in pixels
//   make_window(form, owner)      (Modality's, as are the rest) the window of a form that has
//                                 just loaded, drawn by the renderer
//   window_shown(window)          whether it is on the screen
//   present(window, owner)        shows the start-up window
//   run_modal_loop(window, owner, modal)
//                                 shows the window modally and runs a nested loop until
//                                 modal.done or the end
//   finish_modal_loop(modal)      wakes that loop: its form has gone
//   drop_window(window)           hides a window whose form has gone and destroys it once none
//                                 of its handlers runs
//
// Two rules hold for every back end alike: after the end of the program no timer starts again,
// and the ticks of a form that goes away stop with it.

#include "platform/host.h"
#include "platform/modality.h"
#include "platform/runtime.h"
#include "platform/tick_schedule.h"

#include <string_view>

namespace tappaloo::platform {

template<class Window, class Native>
class RuntimeBase : public Runtime, public Host, public Modality<Window, Native> {
public:
    // Runtime
    void message_box(std::string_view text, MessageStyle style) final
    {
        if (this->ended())
            return;
        show_message_box(text, style);
    }
    void show_modal(Form& form) final { this->show_modal_loop(form); }

    // Host
    void form_loaded(Form& form) final
    {
        if (!this->open_window(form))
            return;
        m_ticks.start_form(form, tick_time());
        arm_wake_up();
    }
    void form_unloaded(Form& form) final
    {
        m_ticks.stop_form(form);
        arm_wake_up();
        this->close_window(form);
    }
    void form_destroyed(Form& form) final
    {
        m_ticks.stop_form(form);
        arm_wake_up();
        this->forget_form(form);
    }
    // Only a change of interval gets here: the same interval again leaves the phase alone.
    void timer_changed(Timer& timer) final
    {
        if (this->ended())
            return;
        if (timer.interval() == 0 || !timer.form().loaded())
            m_ticks.stop(timer);
        else
            m_ticks.start(timer, tick_time());
        arm_wake_up();
    }
    void timer_destroyed(Timer& timer) final
    {
        m_ticks.stop(timer);
        arm_wake_up();
    }

protected:
    using TimePoint = TickSchedule::TimePoint;

    TickSchedule& ticks() { return m_ticks; }
    const TickSchedule& ticks() const { return m_ticks; }

    // The back end's hooks (see the top of this file).
    virtual TimePoint tick_time() const = 0;
    virtual void arm_wake_up() = 0;
    virtual void show_message_box(std::string_view text, MessageStyle style) = 0;
    virtual void leave_loops() = 0;

private:
    Host& host() final { return *this; }
    // The program ends with its start-up window, and every timer with it.
    void program_ended() final
    {
        m_ticks.clear();
        arm_wake_up();
        leave_loops();
    }

    TickSchedule m_ticks;
};

} // namespace tappaloo::platform
