#pragma once

// The rules of modality, once for every back end: which loaded form has which window, the stack
// of modal loops and the window on top of them (the owner of a new box or modal window), a modal
// loop that finishes when its form goes, a window dropped while it may still be inside one of
// its own handlers, and the end of the program with its start-up window, which leaves every
// loop. A back end derives from Modality and implements its hooks; what it draws and how its
// nested loops run stay its own.
//
//   Window  the back end's window of one form
//   Native  what the back end keeps of one modal loop (its nested event loop, its owner, ...)

#include "platform/assert.h"
#include "platform/form.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace tappaloo::platform {

template<class Window, class Native>
class Modality {
public:
    // A form shown modally. Its loop runs until done or the end of the program; form turns
    // nullptr once the form is destroyed, so that the loop never reads a form that may be gone.
    struct ModalLoop {
        Form* form;
        Native native {};
        bool done = false;
    };

    Modality() = default;
    virtual ~Modality() = default;
    Modality(const Modality&) = delete;
    Modality& operator=(const Modality&) = delete;

    // Whether the start-up window has been unloaded, which ends the program.
    bool ended() const { return m_ended; }
    // The window of a loaded form; nullptr otherwise.
    Window* window(const Form& form) const
    {
        auto it = m_windows.find(&form);
        return it == m_windows.end() ? nullptr : it->second.get();
    }
    // The form of the innermost modal loop; nullptr when none runs or its form has gone.
    Form* modal_form() const { return m_loops.empty() ? nullptr : m_loops.back()->form; }
    // The modal loops running, the outermost first.
    const std::vector<ModalLoop*>& modal_loops() const { return m_loops; }

protected:
    // Loads the start-up window and presents it, owned by none. Returns whether it is up.
    bool start_program(Form& main)
    {
        TAPPALOO_ASSERT(!m_main && !m_ended, "a runtime starts one program");
        m_main = &main;
        main.load();
        if (m_ended || !main.loaded())
            return false;
        if (Window* shown = window(main))
            present(*shown, nullptr);
        return true;
    }

    // Loads the form if needed and shows it modally over the top window; returns once it has
    // been unloaded or destroyed, or the program has ended.
    void show_modal_loop(Form& form)
    {
        if (m_ended)
            return;
        if (!form.loaded())
            form.load();
        Window* shown = window(form);
        if (m_ended || !form.loaded() || !shown)
            return;
        Window* owner = top_window();
        ModalLoop modal { &form };
        m_loops.push_back(&modal);
        run_modal_loop(*shown, owner, modal);
        std::erase(m_loops, &modal);
    }

    // The window over which a box or a modal window opens: the innermost modal form's that is
    // shown, else the start-up window's.
    Window* top_window() const
    {
        for (auto it = m_loops.rbegin(); it != m_loops.rend(); ++it) {
            if (!(*it)->form)
                continue;
            if (Window* shown = window(*(*it)->form); shown && window_shown(*shown))
                return shown;
        }
        return m_main ? window(*m_main) : nullptr;
    }

    // From Host::form_loaded: makes the form's window, unless the program has ended. Returns
    // whether it did.
    bool open_window(Form& form)
    {
        if (m_ended)
            return false;
        TAPPALOO_ASSERT(!window(form), "a form is loaded once until it is unloaded");
        Window* owner = top_window();
        m_windows[&form] = make_window(form, owner);
        return true;
    }
    // From Host::form_unloaded: finishes the form's modal loops, drops its window, and ends the
    // program when it is the start-up window.
    void close_window(Form& form)
    {
        finish_modal(form);
        drop(form);
        if (&form == m_main)
            end();
    }
    // From Host::form_destroyed: as an unload, and nothing of the form is read again.
    void forget_form(Form& form)
    {
        finish_modal(form);
        drop(form);
        for (ModalLoop* modal : m_loops) {
            if (modal->form == &form)
                modal->form = nullptr;
        }
        if (&form == m_main)
            m_main = nullptr;
    }
    // Ends the program: every window goes, every modal loop is done, and the back end leaves
    // its loops (program_ended).
    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        while (!m_windows.empty())
            drop(*m_windows.begin()->first);
        for (ModalLoop* modal : m_loops)
            modal->done = true;
        program_ended();
    }
    // Destroys the windows still open; for the back end's destructor, while what they use is
    // still there.
    void destroy_windows() { m_windows.clear(); }

    const std::map<const Form*, std::unique_ptr<Window>>& windows() const { return m_windows; }
    Form* main_form() const { return m_main; }

    // The back end's hooks.
    //
    // A window for a form that has just loaded; owner is the top window (nullptr for none).
    virtual std::unique_ptr<Window> make_window(Form& form, Window* owner) = 0;
    // Whether the window is on the screen.
    virtual bool window_shown(const Window& window) const = 0;
    // Shows the start-up window.
    virtual void present(Window& window, Window* owner) = 0;
    // Shows the window modally over owner (nullptr for none) and runs a nested loop until
    // modal.done or ended().
    virtual void run_modal_loop(Window& window, Window* owner, ModalLoop& modal) = 0;
    // modal.done has just been set because its form went: wake its nested loop.
    virtual void finish_modal_loop(ModalLoop& modal) = 0;
    // The form of the window has been unloaded or destroyed: the window must never touch it
    // again. It may be inside one of its own handlers (the close box, a button's click): hide it
    // now and destroy it once they have returned.
    virtual void drop_window(std::unique_ptr<Window> window) = 0;
    // The program has ended: every window is dropped and every modal loop done. Stop the timers
    // and leave every loop, the back end's own and the system's (an open message box).
    virtual void program_ended() = 0;

private:
    void finish_modal(const Form& form)
    {
        for (ModalLoop* modal : m_loops) {
            if (modal->form == &form) {
                modal->done = true;
                finish_modal_loop(*modal);
            }
        }
    }
    void drop(const Form& form)
    {
        auto it = m_windows.find(&form);
        if (it == m_windows.end())
            return;
        std::unique_ptr<Window> dropped = std::move(it->second);
        m_windows.erase(it);
        drop_window(std::move(dropped));
    }

    std::map<const Form*, std::unique_ptr<Window>> m_windows;
    std::vector<ModalLoop*> m_loops;
    Form* m_main = nullptr;
    bool m_ended = false;
};

} // namespace tappaloo::platform
