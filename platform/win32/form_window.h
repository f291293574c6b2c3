#pragma once

// The one generic renderer on Win32: a top-level window for any form, with a child window for
// every control (the common controls, and windows of our own for tab pages, shapes and lines),
// placed at twips ÷ 15 pixels scaled by the window's DPI ÷ 96, and kept in step with the
// controls both ways. The controls are authoritative: a change that does not come from the
// player through a usable control (another program's WM_SETTEXT or CB_SETCURSEL into a locked
// field) is refused. It knows the control kinds, never a particular window. It implements the
// renderer's contract (platform/renderer.h); its code lies in files by concern, named as in
// platform/qt/: form_window.cpp (making the windows, keeping them in step), labels.cpp,
// buttons.cpp, combo_boxes.cpp, bars.cpp, tabs.cpp, graphics.cpp (each control kind's own),
// input.cpp (what the player may do, what is refused), fonts.cpp and accessibility.cpp.

#include "platform/form.h"
#include "platform/host.h"
#include "platform/renderer.h"

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace tappaloo::platform::win32 {

class Win32Runtime;

class FormWindow final : private Renderer {
public:
    static constexpr const wchar_t* form_class = L"TappalooForm";
    static constexpr const wchar_t* page_class = L"TappalooPage";
    static constexpr const wchar_t* graphic_class = L"TappalooGraphic";
    // Registers the window classes of our own.
    static void register_classes(HINSTANCE instance);

    // Creates the window and its controls hidden, as the controls are, and observes the form.
    FormWindow(Form& form, Win32Runtime& runtime, HWND owner);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    Form* form() const { return m_form; }
    // Hides the window and lets go of the form; nothing of the form is touched again.
    void detach();
    // Whether one of the window's procedures is running, which keeps it from being destroyed.
    bool busy() const { return m_depth > 0; }

    HWND hwnd() const { return m_hwnd; }
    // The window that draws a control; nullptr for one drawn without (a timer).
    HWND widget(const Control& control) const;
    Control* control(HWND hwnd) const;

    // Sets the owner, places the window (a fixed start puts the client area at the form's left
    // and top on the screen), shows it, activates it and focuses the form's focused control.
    void present(HWND owner);
    // Whether the player can reach the window now: no modal window or message box above it.
    bool window_reachable() const;
    // The frame around the client area in pixels at 96 dpi, for the form's border style.
    WindowMetrics frame_metrics() const;
    unsigned dpi() const { return m_dpi; }

    // Sets the windows of the bars and labels that changed since the last time, which
    // repaints them. The runtime calls it when the queue is empty and before a loop of the
    // system's own (a message box, moving the window).
    void bring_up_to_date();

    // Whether the player may use the control now (can_use.h).
    bool can_use(const Control& control) const override;

    // Keys before the window's dialog navigation: Enter presses the focused button on every
    // key press, auto-repeat included (buttons.cpp); Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and
    // Ctrl+PageUp switch pages (tabs.cpp). Returns whether the message was used (input.cpp).
    bool pre_translate(MSG& message);

private:
    struct Item {
        Control* control = nullptr;
        HWND hwnd = nullptr;
        HWND container = nullptr; // the window the item's window is a child of
        WNDPROC original = nullptr;
        HWND edit = nullptr; // an editable combo box's edit field
        WNDPROC edit_original = nullptr;
        wchar_t high_surrogate = 0; // the first half of a typed character beyond the BMP
        int layout_width = 0;       // a label's: the width its lines are laid out at, where not its box's
    };

    // form_window.cpp: the procedures, the windows' making, and keeping them in step.
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK control_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT container_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    void control_changed(Control& control, Property property) override;
    DWORD window_style() const;
    DWORD window_ex_style() const;
    void create(Control& control);
    HWND container_of(const Control& control) const;
    void subclass(Item& item);
    void order_children();
    RECT pixel_rect(const Control& control) const;
    int scaled(int pixels) const;
    void bring_up_to_date(Control& control);
    // A new window's control, each property once: its caption, font and geometry are final at
    // the first try, and its children have their own turn.
    void apply_first(Control& control);
    void apply_form_geometry() override;
    void apply_geometry(Control& control) override;
    void apply_caption(Control& control) override;
    void apply_shown(Control& control) override;
    void apply_enabled(Control& control) override;
    void apply_font(Control& control) override;
    void apply_focus() override;
    void apply_dpi(unsigned dpi, const RECT* suggested);
    Item* item(HWND hwnd);
    Item* item(const Control& control);

    // labels.cpp
    RECT fit_label(const Label& label, Item& item, RECT place);
    bool draw_label(const DRAWITEMSTRUCT& draw);
    LRESULT static_colours(HDC dc, HWND from);

    // combo_boxes.cpp
    void fit_combo_field(const Control& control, HWND hwnd, RECT place, int height);
    void apply_text(Control& control) override;
    // The player's change in a combo box reaches its control.
    void take_combo(Item& item, bool picked = false);
    LRESULT edit_message(Item& item, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

    // bars.cpp
    void apply_value(Control& control) override;

    // buttons.cpp
    bool press_focused_button(const MSG& message);

    // tabs.cpp
    bool switch_pages(const MSG& message);
    void place_pages();
    void apply_tabs(Control& control) override;
    LRESULT notify(const NMHDR& header);

    // graphics.cpp
    LRESULT graphic_message(Item& item, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

    // input.cpp
    void command(HWND from, WORD code);
    LRESULT item_message(Item& item, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

    Form* m_form;
    Win32Runtime& m_runtime;
    HWND m_hwnd = nullptr;
    unsigned m_dpi = 96;
    std::map<const Control*, Item> m_items;
    std::map<HWND, Control*> m_by_hwnd;
    std::map<const Control*, HWND> m_pages; // a tab page's container window
    std::vector<Control*> m_stale;          // bars and labels whose windows show an older state
    int m_depth = 0;
    bool m_syncing = false; // windows being set from controls: not the player's, not a stranger's
    bool m_first = false;   // every control being applied once, alone (apply_first)
};

} // namespace tappaloo::platform::win32
