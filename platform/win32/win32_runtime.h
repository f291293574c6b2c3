#pragma once

// The runtime of the Windows program on plain Win32 and the common controls: every loaded form
// gets a FormWindow, timers run on the shared tick schedule woken by a waitable timer, message
// boxes are MessageBoxW and modal display disables the owner and runs a nested message loop.

#include "platform/runtime_base.h"
#include "platform/win32/fonts.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tappaloo::platform::win32 {

class FormWindow;

// What it keeps of a modal loop is the window it disabled, enabled again when the loop finishes.
class Win32Runtime final : public RuntimeBase<FormWindow, HWND> {
public:
    using Clock = TickSchedule::Clock;
    // Where the ticks' time comes from: the steady clock, or a test's fake clock.
    using Now = std::function<TickSchedule::TimePoint()>;
    static Now steady_clock();
    // The millisecond count that input is stamped with: the system's, or a test's fake one.
    using Count = std::function<std::uint32_t()>;
    static Count tick_count();

    // Registers the window classes and makes the tick timer.
    explicit Win32Runtime(HINSTANCE instance, Now clock = steady_clock(), Count count = tick_count());
    ~Win32Runtime() override;
    Win32Runtime(const Win32Runtime&) = delete;
    Win32Runtime& operator=(const Win32Runtime&) = delete;

    // Start-up: loads the start-up window, shows it and dispatches messages until it has been
    // unloaded. Returns the program's exit status, 0.
    int run(Form& main);
    // Loads and shows the start-up window without dispatching messages, for a test that runs
    // the loop itself.
    void start(Form& main);
    // Dispatches messages and delivers the ticks when the tick timer wakes the loop, until done
    // holds or the program has ended.
    void run_until(const bool& done);
    // ended(), window(form) and modal_form() are Modality's.

    // The ticks' clock.
    TickSchedule::TimePoint now() const { return m_now(); }
    // When the timer's next tick is due; nothing while it is stopped.
    std::optional<TickSchedule::TimePoint> next_tick(const Timer& timer) const { return ticks().due(timer); }
    // The tick that the tick timer is armed for.
    std::optional<TickSchedule::TimePoint> wake_up_at() const { return m_armed_for; }
    // A fake clock has jumped: the tick timer is armed afresh from now(), at once if a tick is due.
    void clock_moved();

    HINSTANCE instance() const { return m_instance; }
    Fonts& fonts() { return m_fonts; }
    // Whether the high-resolution waitable timer is in use (otherwise the system's timer
    // resolution is raised to 1 ms while a timer runs).
    bool high_resolution_timer() const { return m_high_resolution; }

    // A system loop that is not ours (a message box, moving a window, a menu) runs from
    // begin to end: the ticks are delivered from a WM_TIMER meanwhile.
    void foreign_loop_began();
    void foreign_loop_ended();

    WindowMetrics window_metrics(BorderStyle style) const override;

private:
    // RuntimeBase: the ticks on the clock given, woken by the waitable timer (and a WM_TIMER in
    // a loop not ours); MessageBoxW; the loops left with WM_QUIT.
    void leave_loops() override;
    void show_message_box(std::string_view text, MessageStyle style) override;
    void arm_wake_up() override;
    TimePoint tick_time() const override { return now(); }

    static LRESULT CALLBACK message_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

    void dispatch(MSG& message);
    void destroy_dropped();
    // Delivers the ticks due by then (now, or the moment an input was made).
    void deliver_ticks(TickSchedule::TimePoint by);
    void bring_windows_up_to_date();
    void raise_timer_resolution(bool raise);
    // Modality
    std::unique_ptr<FormWindow> make_window(Form& form, FormWindow* owner) override;
    bool window_shown(const FormWindow& window) const override;
    void present(FormWindow& window, FormWindow* owner) override;
    void run_modal_loop(FormWindow& window, FormWindow* owner, ModalLoop& modal) override;
    void finish_modal_loop(ModalLoop& modal) override;
    void drop_window(std::unique_ptr<FormWindow> window) override;

    HINSTANCE m_instance;
    Fonts m_fonts;
    std::vector<std::unique_ptr<FormWindow>> m_dropped; // hidden, destroyed once out of their procedures
    Now m_now;
    Count m_count;
    HANDLE m_tick_timer = nullptr;
    bool m_high_resolution = false;
    bool m_resolution_raised = false;
    std::optional<TickSchedule::TimePoint> m_armed_for;
    HWND m_message_window = nullptr;
    int m_foreign_loops = 0;
    int m_delivering = 0; // ticks being delivered, nested ones included
};

} // namespace tappaloo::platform::win32
