#pragma once

// A window: a control that owns all the controls of its definition and knows its runtime.
// It tells its back end (the runtime's Host) when it loads, unloads and goes away, and tells
// its observers (a back end's renderer, a test's watcher) of every change of its controls.

#include "platform/assert.h"
#include "platform/control.h"

#include <memory>
#include <string>
#include <vector>

namespace tappaloo::platform {

class Host;
class Runtime;

enum class BorderStyle {
    FixedSingle,     // caption bar with icon, close box and minimize button; not resizable
    FixedDialog,     // caption bar with close box only, no icon; not resizable
    FixedToolWindow, // small caption bar with only a close box; not resizable
};

enum class StartPosition {
    Default, // the platform places the window
    Fixed,   // the client area's top-left corner at the form's left, top on the screen
};

class Form : public Control {
public:
    // The rect is the client area: its left and top are the screen position for a fixed start.
    Form(std::string name, Runtime& runtime, Rect client);
    ~Form() override;

    Runtime& runtime() const { return *m_runtime; }

    // Creates a control of this window inside parent, which is this form or one of its controls.
    template<class T, class... Args>
    T& add(std::string name, Control& parent, Args&&... args)
    {
        auto control = std::make_unique<T>(std::move(name), *this, &parent, std::forward<Args>(args)...);
        T& result = *control;
        adopt(std::move(control));
        return result;
    }
    Control& adopt(std::unique_ptr<Control> control);

    // Every control of the window in the order of its definition; a later one is drawn over an
    // earlier one where they overlap.
    const std::vector<Control*>& controls() const { return m_controls; }
    // The timers among them, in the same order.
    const std::vector<Timer*>& timers() const { return m_timers; }
    Control* find(std::string_view name) const;
    template<class T>
    T& get(std::string_view name) const;

    BorderStyle border_style() const { return m_border_style; }
    void set_border_style(BorderStyle style) { m_border_style = style; }
    bool minimize_button() const { return m_minimize_button; }
    void set_minimize_button(bool shown) { m_minimize_button = shown; }
    bool taskbar_entry() const { return m_taskbar_entry; }
    void set_taskbar_entry(bool shown) { m_taskbar_entry = shown; }
    StartPosition start_position() const { return m_start_position; }
    void set_start_position(StartPosition position) { m_start_position = position; }
    // The resource name of the caption bar's icon; empty for none.
    const std::string& icon() const { return m_icon; }
    void set_icon(std::string icon) { m_icon = std::move(icon); }

    float client_width() const { return width(); }
    float client_height() const { return height(); }
    // The outer size adds the platform's frame and caption bar. Setting it keeps the top-left
    // corner, takes at least the platform's smallest size and whole pixels: read it back.
    float outer_width() const;
    float outer_height() const;
    void set_outer_width(float width);
    void set_outer_height(float height);

    std::function<void()> on_load;
    std::function<void(bool& cancel)> on_unload;

    bool loaded() const { return m_loaded; }
    // Runs Form_Load; the runtime does this before the window is first shown.
    void load();
    // Closes the window and stops its timers; the object itself is released by its holder.
    void unload();

    // The keyboard focus, moving through focus_order() and skipping controls that are
    // disabled or not shown.
    const std::vector<Control*>& focus_order() const { return m_focus_order; }
    void set_focus_order(std::vector<Control*> order);
    Control* focused() const { return m_focused; }
    void set_focus(Control& control);
    void focus_next(bool backwards = false);

    // Everyone told of the changes of this form's controls, in the order they were added.
    const std::vector<ControlObserver*>& observers() const { return m_observers; }
    void add_observer(ControlObserver& observer);
    void remove_observer(ControlObserver& observer);

private:
    // Timers tell the back end of their changes; the game has no way to reach it.
    friend class Timer;
    Host& host() const { return *m_host; }

    Runtime* m_runtime;
    Host* m_host;
    std::vector<std::unique_ptr<Control>> m_owned;
    std::vector<Control*> m_controls;
    std::vector<Timer*> m_timers;
    BorderStyle m_border_style = BorderStyle::FixedSingle;
    bool m_minimize_button = false;
    bool m_taskbar_entry = true;
    StartPosition m_start_position = StartPosition::Default;
    std::string m_icon;
    bool m_loaded = false;
    std::vector<Control*> m_focus_order;
    Control* m_focused = nullptr;
    std::vector<ControlObserver*> m_observers;
};

template<class T>
T& Form::get(std::string_view name) const
{
    auto* control = dynamic_cast<T*>(find(name));
    TAPPALOO_ASSERT(control, "no control of that name and kind");
    return *control;
}

} // namespace tappaloo::platform
