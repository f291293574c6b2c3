#pragma once

// The services around the controls: modal display, message boxes, timers and window metrics.
// The game talks only to this interface; the headless and the Qt back end implement it.

#include "platform/form.h"

#include <memory>
#include <string_view>

namespace tappaloo::platform {

enum class MessageStyle {
    Plain,       // an OK button, no icon
    Exclamation, // warning icon
    Critical,    // error icon
};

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

class Runtime {
public:
    static constexpr std::string_view application_title = "Tappaloo";
    static constexpr float twips_per_pixel = 15;

    virtual ~Runtime() = default;

    // A modal box with one OK button and the application title; returns when it is closed.
    virtual void message_box(std::string_view text, MessageStyle style) = 0;
    // Shows a loaded form modally; returns when it has been unloaded. Timers go on meanwhile.
    virtual void show_modal(Form& form) = 0;

    // Called by the controls; the game never calls these.
    virtual void form_loaded(Form& form) = 0;
    virtual void form_unloaded(Form& form) = 0;
    // The form object is going away, loaded or not; a renderer drops what it drew of it.
    virtual void form_destroyed(Form& form) { (void)form; }
    virtual void timer_changed(Timer& timer) = 0;
    virtual void timer_destroyed(Timer& timer) = 0;
    virtual WindowMetrics window_metrics(BorderStyle style) const = 0;
};

// A window that loads on first touch and is released once unloaded, so every opening starts
// from its definition.
template<class T>
class Loadable {
public:
    explicit Loadable(Runtime& runtime)
        : m_runtime(runtime)
    {
    }

    T& get()
    {
        if (!m_form) {
            m_form = std::make_unique<T>(m_runtime);
            m_form->load();
        }
        return *m_form;
    }
    bool loaded() const { return m_form != nullptr; }

    void show_modal()
    {
        m_runtime.show_modal(get());
        if (m_form && !m_form->loaded())
            m_form.reset();
    }

private:
    Runtime& m_runtime;
    std::unique_ptr<T> m_form;
};

} // namespace tappaloo::platform
