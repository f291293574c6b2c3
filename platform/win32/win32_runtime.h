#pragma once

// The runtime of the Windows program on plain Win32 and the common controls: every loaded form
// gets a FormWindow, timers run on the shared tick schedule woken by a waitable timer, message
// boxes are MessageBoxW and modal display disables the owner and runs a nested message loop.

#include "platform/host.h"
#include "platform/runtime.h"
#include "platform/tick_schedule.h"
#include "platform/win32/fonts.h"

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tappaloo::platform::win32 {

class FormWindow;

class Win32Runtime final : public Runtime, public Host {
public:
    using Clock = TickSchedule::Clock;

    // Registers the window classes and makes the tick timer.
    explicit Win32Runtime(HINSTANCE instance);
    ~Win32Runtime() override;
    Win32Runtime(const Win32Runtime&) = delete;
    Win32Runtime& operator=(const Win32Runtime&) = delete;

    // Start-up: loads the start-up window, shows it and dispatches messages until it has been
    // unloaded. Returns the program's exit status, 0.
    int run(Form& main);
    bool ended() const { return m_ended; }

    HINSTANCE instance() const { return m_instance; }
    Fonts& fonts() { return m_fonts; }
    // The window of a loaded form; nullptr otherwise.
    FormWindow* window(const Form& form) const;
    // Whether the high-resolution waitable timer is in use (otherwise the system's timer
    // resolution is raised to 1 ms while a timer runs).
    bool high_resolution_timer() const { return m_high_resolution; }

    // A system loop that is not ours (a message box, moving a window, a menu) runs from
    // begin to end: the ticks are delivered from a WM_TIMER meanwhile.
    void foreign_loop_began();
    void foreign_loop_ended();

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

    struct ModalLoop {
        const Form* form;
        HWND owner;
        bool done = false;
    };

    static LRESULT CALLBACK message_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

    void run_until(const bool& done);
    void dispatch(MSG& message);
    void drop_window(const Form& form);
    void destroy_dropped();
    void end();
    void finish_modal(const Form& form);
    // Delivers the ticks due by then (now, or the moment an input was made).
    void deliver_ticks(TickSchedule::TimePoint by);
    void arm_tick_timer();
    void bring_windows_up_to_date();
    void raise_timer_resolution(bool raise);
    HWND top_window() const;

    HINSTANCE m_instance;
    Fonts m_fonts;
    std::map<const Form*, std::unique_ptr<FormWindow>> m_windows;
    std::vector<std::unique_ptr<FormWindow>> m_dropped; // hidden, destroyed once out of their procedures
    std::vector<ModalLoop*> m_modal_loops;
    TickSchedule m_ticks;
    HANDLE m_tick_timer = nullptr;
    bool m_high_resolution = false;
    bool m_resolution_raised = false;
    std::optional<TickSchedule::TimePoint> m_armed_for;
    HWND m_message_window = nullptr;
    int m_foreign_loops = 0;
    int m_delivering = 0; // ticks being delivered, nested ones included
    Form* m_main = nullptr;
    bool m_ended = false;
};

} // namespace tappaloo::platform::win32
