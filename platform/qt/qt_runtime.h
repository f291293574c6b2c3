#pragma once

// The runtime of the real program on Qt 6 Widgets: every loaded form gets a FormWindow, timers
// run on the shared TickSchedule, which one single-shot QTimer wakes for its next due tick,
// message boxes are QMessageBoxes and modal display is a nested event loop. Needs a
// QApplication; the game never sees any of it.

#include "platform/qt/form_window.h"
#include "platform/qt/x_event_marker.h"
#include "platform/runtime_base.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QEventLoop;
class QInputEvent;
class QMessageBox;

namespace tappaloo::platform::qt {

class QtRuntime final : public RuntimeBase<FormWindow, QEventLoop*> {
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
    // ended(), window(form) and modal_form() are Modality's.

    // The ticks' clock.
    TickSchedule::TimePoint now() const { return m_now(); }
    // When the timer's next tick is due; nothing while it is stopped.
    std::optional<TickSchedule::TimePoint> next_tick(const Timer& timer) const { return ticks().due(timer); }
    // Whether our one Qt timer waits for a tick: never while no game timer runs, so an idle
    // program has no wake-ups of ours.
    bool waiting_for_tick() const { return m_tick_timer.isActive(); }
    // The tick that the Qt timer is armed for, and the wait it was armed with.
    std::optional<TickSchedule::TimePoint> wake_up_at() const;
    std::chrono::milliseconds wake_up_wait() const { return std::chrono::milliseconds(m_tick_timer.interval()); }
    // A fake clock has jumped: the wake-up is armed afresh from now(), at once if a tick is due.
    void clock_moved();
    // What the Qt timer does when it fires: delivers the ticks due by now() and re-arms. Harmless
    // at any moment, since nothing is delivered before it is due. While a button holds back a
    // Space release, nothing is delivered and nothing armed: its settling arms the wake-up again.
    void wake_up();

    WindowMetrics window_metrics(BorderStyle style) const override;

private:
    // RuntimeBase: the ticks on the clock given; the one single-shot QTimer armed for the next
    // due tick; a QMessageBox; the event loops left with QCoreApplication::exit.
    TimePoint tick_time() const override { return now(); }
    void arm_wake_up() override;
    void show_message_box(std::string_view text, MessageStyle style) override;
    void leave_loops() override;

    // Modality
    std::unique_ptr<FormWindow> make_window(Form& form, FormWindow* owner) override;
    bool window_shown(const FormWindow& window) const override { return window.isVisible(); }
    void present(FormWindow& window, FormWindow* owner) override { window.present(owner); }
    void run_modal_loop(FormWindow& window, FormWindow* owner, ModalLoop& modal) override;
    void finish_modal_loop(ModalLoop& modal) override;
    void drop_window(std::unique_ptr<FormWindow> window) override;

    // Input against ticks: the ticks due before an input event was made come before it, by its
    // stamp (X11's server time); a wake-up takes in the input that has arrived before it delivers
    // the ticks due by now, so that a stalled program does not put them ahead of the clicks.
    void input_arrives(const QInputEvent& event);
    void take_in_input();
    // Whether a window holds back what the player did until it is settled.
    bool input_waiting() const;

    std::vector<QPointer<FormWindow>> m_dropped; // detached, waiting for deletion
    std::vector<QPointer<QMessageBox>> m_boxes;
    Now m_now;
    TickSchedule::TimePoint m_started;
    std::unique_ptr<QObject> m_input_filter;
    std::unique_ptr<XEventMarker> m_marker; // on X only
    QTimer m_tick_timer;
    std::optional<TickSchedule::TimePoint> m_armed_for;
    mutable std::map<BorderStyle, QMargins> m_frames; // measured on the screen
    bool m_in_event_loop = false;
};

} // namespace tappaloo::platform::qt
