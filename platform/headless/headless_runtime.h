#pragma once

// The runtime without a display: a virtual clock, recorded message boxes and modal windows that
// a test answers, and user actions that obey the toolkit's rules.

#include "platform/runtime_base.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tappaloo::platform::headless {

enum class Key {
    Enter,
    Space,
    Escape,
    Tab,
    ShiftTab,
};

struct Message {
    std::string text;
    MessageStyle style;
    std::string title;
};

// A form's window here is only its being on the screen; a modal loop runs the test's on_modal.
struct ScreenlessWindow {
    bool shown = false;
};

class HeadlessRuntime final : public RuntimeBase<ScreenlessWindow, std::nullptr_t> {
public:
    HeadlessRuntime();
    ~HeadlessRuntime() override;

    // Start-up: loads the start-up window and shows it. The test then plays it; ended() tells
    // when the start-up window has been unloaded, which ends the program with status 0.
    void run(Form& main);

    // The virtual clock, in milliseconds since the runtime was made.
    std::int64_t now() const { return m_now; }
    // Moves the clock on by ms, delivering every tick that falls due on the way in time order,
    // one handler call each; ticks due at the same moment go in the order their timers started.
    void advance(std::int64_t ms);
    // When the timer's next tick is due; -1 while it is stopped.
    std::int64_t next_tick(const Timer& timer) const;

    // Every message box shown so far, in order.
    const std::vector<Message>& messages() const { return m_messages; }
    void clear_messages() { m_messages.clear(); }
    // Runs while a message box is open (the handler that opened it waits). The test can look at
    // the screen and move the clock; user actions are refused. Returning closes the box. A tick
    // that comes meanwhile may open a box of its own over it, as with the platform's boxes: this
    // then runs again for that one, inside the first.
    std::function<void(const Message&)> on_message;
    bool message_open() const { return m_open_messages > 0; }

    // Runs while a form is shown modally. The test plays it; if the form is still loaded when
    // this returns, it is closed by its close box. modal_form() is the innermost form shown so.
    std::function<void(Form&)> on_modal;

    // User actions. Each returns whether it took effect: a disabled or hidden control cannot
    // be used, a modal window blocks its owner, and an open message box blocks everything.
    bool can_use(const Control& control) const;
    bool click(CommandButton& button);
    bool choose(ComboBox& combo, int index);
    bool type(ComboBox& combo, std::string text);
    bool select_tab(TabControl& tab, int index);
    bool press_key(Form& form, Key key);
    bool close_box(Form& form);

    // The frame and smallest size of each border style, in pixels.
    void set_window_metrics(BorderStyle style, WindowMetrics metrics);

    WindowMetrics window_metrics(BorderStyle style) const override;

private:
    // Whether the player can reach the form's window: loaded, no message box open, and no modal
    // window of another above it.
    bool window_reachable(const Form& form) const;

    // RuntimeBase: the test reads the clock and moves it; advance() delivers the ticks.
    TimePoint tick_time() const override { return at(m_now); }
    void arm_wake_up() override {}
    void show_message_box(std::string_view text, MessageStyle style) override;
    void leave_loops() override {}

    // Modality
    std::unique_ptr<ScreenlessWindow> make_window(Form& form, ScreenlessWindow* owner) override;
    bool window_shown(const ScreenlessWindow& window) const override { return window.shown; }
    void present(ScreenlessWindow& window, ScreenlessWindow* owner) override;
    void run_modal_loop(ScreenlessWindow& window, ScreenlessWindow* owner, ModalLoop& modal) override;
    void finish_modal_loop(ModalLoop&) override {}
    void drop_window(std::unique_ptr<ScreenlessWindow> window) override;

    // The virtual clock's reading as the schedule's time, and back.
    static TickSchedule::TimePoint at(std::int64_t ms);
    static std::int64_t ms_at(TickSchedule::TimePoint time);

    std::int64_t m_now = 0;
    std::vector<Message> m_messages;
    int m_open_messages = 0;
    std::map<BorderStyle, WindowMetrics> m_metrics;
};

} // namespace tappaloo::platform::headless
