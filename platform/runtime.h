#pragma once

// What the game calls of its runtime: message boxes and modal display, nothing else. The
// controls talk to their back end through the Host of host.h, which the game never sees; a
// back end implements both (host.h lists what it must implement).

#include "platform/form.h"

#include <memory>
#include <string_view>

namespace tappaloo::platform {

class Host;

enum class MessageStyle {
    Plain,       // an OK button, no icon
    Exclamation, // warning icon
    Critical,    // error icon
};

class Runtime {
public:
    static constexpr std::string_view application_title = "Tappaloo";
    static constexpr float twips_per_pixel = platform::twips_per_pixel;

    virtual ~Runtime() = default;

    // A modal box with one OK button and the application title; returns when it is closed.
    virtual void message_box(std::string_view text, MessageStyle style) = 0;
    // Shows a loaded form modally; returns when it has been unloaded. Timers go on meanwhile.
    virtual void show_modal(Form& form) = 0;

private:
    // The back end's side, which only a form asks for when it is made.
    friend class Form;
    virtual Host& host() = 0;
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
