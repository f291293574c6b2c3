#pragma once

// The runtime of the real program on Qt 6 Widgets: every loaded form gets a FormWindow, timers
// run on the shared TickSchedule, which one single-shot QTimer wakes for its next due tick,
// message boxes are QMessageBoxes and modal display is a nested event loop. Needs a
// QApplication; the game never sees any of it.

#include "platform/host.h"
#include "platform/qt/form_window.h"
#include "platform/runtime.h"
#include "platform/tick_schedule.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QEventLoop;
class QMessageBox;

namespace tappaloo::platform::qt {

class QtRuntime final : public Runtime, public Host {
public:
    // Where the ticks' time comes from: the steady clock, or a test's fake clock.
    using Now = std::function<TickSchedule::TimePoint()>;
    static Now steady_clock();

    // Sets the application's style, window font and font stand-ins.
    QtRuntime();
    explicit QtRuntime(Now clock);
    ~QtRuntime() override;
    QtRuntime(const QtRuntime&) = delete;
    QtRuntime& operator=(const QtRuntime&) = delete;

    // Start-up: loads the start-up window, shows it and dispatches events until it has been
    // unloaded. Returns the program's exit status, 0.
    int run(Form& main);
    // Loads and shows the start-up window without dispatching events, for a test that drives
    // the event loop itself.
    void start(Form& main);
    // Whether the start-up window has been unloaded, which ends the program.
    bool ended() const { return m_ended; }

    // The window of a loaded form; nullptr otherwise.
    FormWindow* window(const Form& form) const;
    // The ticks' clock.
    TickSchedule::TimePoint now() const { return m_now(); }
    // When the timer's next tick is due; nothing while it is stopped.
    std::optional<TickSchedule::TimePoint> next_tick(const Timer& timer) const { return m_ticks.due(timer); }
    // Whether our one Qt timer waits for a tick: never while no game timer runs, so an idle
    // program has no wake-ups of ours.
    bool waiting_for_tick() const { return m_tick_timer.isActive(); }
    // The tick that the Qt timer is armed for, and the wait it was armed with.
    std::optional<TickSchedule::TimePoint> wake_up_at() const;
    std::chrono::milliseconds wake_up_wait() const { return std::chrono::milliseconds(m_tick_timer.interval()); }
    // A fake clock has jumped: the wake-up is armed afresh from now(), at once if a tick is due.
    void clock_moved();
    // What the Qt timer does when it fires: delivers the ticks due by now() and re-arms. Harmless
    // at any moment, since nothing is delivered before it is due.
    void wake_up();

    // Runtime
    void message_box(std::string_view text, MessageStyle style) override;
    void show_modal(Form& form) override;

    // Host
    void form_loaded(Form& form) override;
    void form_unloaded(Form& form) override;
    void form_destroyed(Form& form) override;
    void timer_changed(Timer& timer) override;
    void timer_destroyed(Timer& timer) override;
    WindowMetrics window_metrics(BorderStyle style) const override;

private:
    Host& host() override { return *this; }

    // A form shown modally; done once it is unloaded or destroyed, so that the loop never
    // reads a form that may be gone.
    struct ModalLoop {
        const Form* form;
        QEventLoop* loop;
        bool done = false;
    };

    void drop_window(const Form& form);
    void end();
    void finish_modal(const Form& form);
    void arm_tick_timer();
    QWidget* top_window() const;

    std::map<const Form*, QPointer<FormWindow>> m_windows;
    std::vector<QPointer<FormWindow>> m_dropped; // detached, waiting for deletion
    std::vector<ModalLoop*> m_modal_loops;
    std::vector<QPointer<QMessageBox>> m_boxes;
    TickSchedule m_ticks;
    Now m_now;
    QTimer m_tick_timer;
    std::optional<TickSchedule::TimePoint> m_armed_for;
    mutable std::map<BorderStyle, QMargins> m_frames; // measured on the screen
    Form* m_main = nullptr;
    bool m_ended = false;
    bool m_in_event_loop = false;
};

} // namespace tappaloo::platform::qt
