#pragma once

// What the window tests see of a back end: its real windows read back from the toolkit (a Qt
// widget found by its object name, a Win32 child window by the control it draws, read with the
// system's own messages) and driven with real input (a mouse click at a place, keys to the
// focused window, typing, picking an entry). Time passes on a clock in the test's hands, and the
// back end's own wake-up delivers the ticks. Each back end's test binary makes its probe with
// make_probe(); the rules in window_rules_test.cpp are written once against this interface.

#include "platform/form.h"
#include "platform/runtime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tappaloo::window_testing {

// A rectangle in pixels of the screen the window is on.
struct Pixels {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

enum class Key {
    Return,
    Enter, // the keypad's
    Space,
    Escape,
    Tab,
    PageDown,
    PageUp,
};

// A message box or modal window that came up while the test acted.
struct Opened {
    platform::Form* form = nullptr; // the modal form's, nullptr for a message box
    std::string text;               // a message box's text
};

// A control's object as a screen reader reads it through the system's accessibility interface.
struct AccessibleReading {
    bool found = false;
    bool progress_bar = false;
    bool read_only = false;
    bool invisible = false;
    std::string name;
    std::string value;
    std::string description;
};

class WindowProbe {
public:
    virtual ~WindowProbe() = default;

    virtual platform::Runtime& runtime() = 0;
    // Loads and shows the start-up window, active, its focus where it opens with it.
    virtual void start(platform::Form& main) = 0;

    // The window of a loaded form.
    virtual bool has_window(const platform::Form& form) = 0;
    // Its client area: where it starts on the screen, and its size.
    virtual Pixels client_area(const platform::Form& form) = 0;
    // The dots per inch it is laid out at.
    virtual unsigned dpi(const platform::Form& form) = 0;

    // A control's own window or widget: whether it has one, and its place from the corner of
    // the form's client area.
    virtual bool has_widget(const platform::Control& control) = 0;
    virtual Pixels place(const platform::Control& control) = 0;
    // What it shows: a button's or a label's text, a frame's title, a combo box's field.
    virtual std::string text(const platform::Control& control) = 0;
    virtual bool visible(const platform::Control& control) = 0;
    virtual bool enabled(const platform::Control& control) = 0;
    virtual int bar_value(const platform::ProgressBar& bar) = 0;
    virtual int bar_maximum(const platform::ProgressBar& bar) = 0;
    // The entry of the list shown as chosen; -1 for none.
    virtual int chosen_entry(const platform::ComboBox& combo) = 0;
    virtual int tab_in_front(const platform::TabControl& tabs) = 0;
    virtual std::vector<std::string> tab_captions(const platform::TabControl& tabs) = 0;
    // The control whose window has the keyboard focus, by name; empty for none.
    virtual std::string focused(const platform::Form& form) = 0;

    // Real input. Each returns once the window has taken it (and closed what it opened).
    virtual void click(const platform::Control& control) = 0;
    virtual void clicks(const platform::Control& control, int count) = 0;
    virtual void click_tab(const platform::TabControl& tabs, int index) = 0;
    // Opens the list and picks the entry, as the player does.
    virtual void pick(const platform::ComboBox& combo, int index) = 0;
    // Into an editable field, over what it holds.
    virtual void type(const platform::ComboBox& combo, std::string_view text) = 0;
    // A key press and release into the form's active window.
    virtual void key(const platform::Form& form, Key key) = 0;
    // The same with Ctrl held down, and Shift with it when shift.
    virtual void control_key(const platform::Form& form, Key key, bool shift) = 0;
    // The text put on the clipboard by another program, and pasted into the field over what
    // it holds with Ctrl+V.
    virtual void paste(const platform::ComboBox& combo, std::string_view text) = 0;
    // The close box of the window's frame.
    virtual void close_box(const platform::Form& form) = 0;

    // Another program's change to a combo box, by the system's own means: its text set
    // (WM_SETTEXT to the box and its edit field; the accessibility interface's text on Qt) and
    // an entry chosen (CB_SETCURSEL; the accessibility interface's selection on Qt).
    virtual void set_text_from_outside(const platform::ComboBox& combo, std::string_view text) = 0;
    virtual void choose_from_outside(const platform::ComboBox& combo, int index) = 0;
    virtual AccessibleReading accessible(const platform::Control& control) = 0;

    // Time passes with the program idle; each tick is delivered when it falls due.
    virtual void pass_time(std::int64_t ms) = 0;
    // Lets the window take all that was sent (a key's release included).
    virtual void settle() = 0;
    // Lets the window take what was sent, until condition holds (or a safety bound passes).
    virtual bool settle_until(const std::function<bool()>& condition) = 0;
    // The next message box or modal window runs during while it is up; a message box is then
    // answered with a click on its OK button, a modal form must be closed by during itself.
    virtual void when_open(std::function<void(Opened&)> during) = 0;
    // Inside when_open's during, on the message box that is up: a key pressed and released into
    // it, or a click on its OK (no key); whether the box is still up once it has been taken.
    virtual bool box_up_after(std::optional<Key> key) = 0;
    // The window moved to a monitor of that many dpi; false where the back end takes its scale
    // from the environment instead (the test is then skipped there).
    virtual bool move_to_dpi(const platform::Form& form, unsigned dpi) = 0;
    // How many pixels of the window on the screen differ from what it shows once all of it is
    // drawn afresh, frame and children, as uncovering it would: what a change of layout left.
    virtual int pixels_left_from_before(const platform::Form& form) = 0;
};

std::unique_ptr<WindowProbe> make_probe();
// The back end's name, as the instantiated tests are named: "Qt", "Win32".
std::string back_end_name();

} // namespace tappaloo::window_testing
