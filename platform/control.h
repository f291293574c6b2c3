#pragma once

// The controls of a window, as plain objects whose properties are the game's state.
//
// Sections: Control (the common part), then one class per kind: TabControl, TabPage, Frame,
// CommandButton, Label, ComboBox, ProgressBar, Shape, Line, Image, Timer. Form is in form.h.
//
// Every setter returns early when nothing changes and otherwise tells the form's observers (the
// renderer of a back end, a test's watcher), so that a widget and its control always agree.

#include "platform/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tappaloo::platform {

class Form;

enum class ControlKind {
    Form,
    TabControl,
    TabPage,
    Frame,
    CommandButton,
    Label,
    ComboBox,
    ProgressBar,
    Shape,
    Line,
    Image,
    Timer,
};

std::string_view kind_name(ControlKind kind);

// What changed, for the observers.
enum class Property {
    Caption,
    Enabled,
    Visible,
    Geometry,
    Value,    // a progress bar's value or range
    Text,     // a combo box's text or chosen entry
    Interval, // a timer's interval
    CurrentTab,
    Focus,
};

class Control;
class Label;

class ControlObserver {
public:
    virtual ~ControlObserver() = default;
    virtual void control_changed(Control& control, Property property) = 0;
};

enum class Alignment {
    Left,
    Right,
    Centre,
};

class Control {
public:
    Control(ControlKind kind, std::string name, Form& form, Control* parent, Rect rect);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return m_kind; }
    const std::string& name() const { return m_name; }
    Form& form() const { return *m_form; }
    Control* parent() const { return m_parent; }
    const std::vector<Control*>& children() const { return m_children; }

    const Rect& rect() const { return m_rect; }
    void set_rect(Rect rect);
    float left() const { return m_rect.left; }
    float top() const { return m_rect.top; }
    float width() const { return m_rect.width; }
    float height() const { return m_rect.height; }
    void set_width(float width);

    // The text a control shows: a button's, label's, frame's or form's caption.
    const std::string& caption() const { return m_caption; }
    void set_caption(std::string caption);

    bool enabled() const { return m_enabled; }
    void set_enabled(bool enabled);
    bool visible() const { return m_visible; }
    void set_visible(bool visible);

    // Visible itself and inside visible containers (a tab page is visible while it is in front).
    bool is_shown() const;
    // Enabled itself and inside enabled containers: a disabled frame disables what it holds.
    bool is_enabled_in_chain() const;

    // Whether the control can hold the keyboard focus at all; the focus order is the form's.
    bool takes_focus() const { return m_takes_focus; }
    void set_takes_focus(bool takes_focus) { m_takes_focus = takes_focus; }

    // Own font, where the window definition names one; otherwise the window's font applies.
    const std::optional<Font>& font() const { return m_font; }
    void set_font(Font font) { m_font = std::move(font); }
    const std::optional<Rgb>& fore_colour() const { return m_fore_colour; }
    void set_fore_colour(Rgb colour) { m_fore_colour = colour; }

    // The label that names this control for a screen reader, as a form's label names the field
    // beside it; nullptr for a control that names itself or is named by its frame. Where several
    // controls share one label, place tells them apart ("一の位" after "Sec.").
    const Label* labelled_by() const { return m_labelled_by; }
    const std::string& label_place() const { return m_label_place; }
    void set_labelled_by(const Label& label, std::string place = {});
    // The labels whose texts a screen reader adds after this control's name when the player
    // asks where he is (a count beside a button), in their order; they are read when asked and
    // not spoken at every change.
    const std::vector<const Label*>& described_by() const { return m_described_by; }
    void set_described_by(std::vector<const Label*> labels);
    // The name a screen reader gives a control that shows no text of its own to be named by
    // (an icon, the tab row); empty for one named by its caption or a label.
    const std::string& spoken_name() const { return m_spoken_name; }
    void set_spoken_name(std::string name) { m_spoken_name = std::move(name); }

    // Offset of this control's top-left corner from its form's client area, in twips.
    float left_in_form() const;
    float top_in_form() const;

protected:
    void changed(Property property);

private:
    friend class Form;

    ControlKind m_kind;
    std::string m_name;
    Form* m_form;
    Control* m_parent;
    std::vector<Control*> m_children;
    Rect m_rect;
    std::string m_caption;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_takes_focus = false;
    std::optional<Font> m_font;
    std::optional<Rgb> m_fore_colour;
    const Label* m_labelled_by = nullptr;
    std::string m_label_place;
    std::vector<const Label*> m_described_by;
    std::string m_spoken_name;
};

class TabPage;

// Pages in one row along the top edge; only the controls of the page in front are shown.
class TabControl final : public Control {
public:
    TabControl(std::string name, Form& form, Control* parent, Rect rect);

    static constexpr float tab_row_height = 295; // twips; page contents start at 480

    // Adds a page with its tab caption; its controls are placed from the tab control's corner.
    TabPage& add_page(std::string caption);
    int page_count() const { return static_cast<int>(m_pages.size()); }
    TabPage& page(int index) const;

    int current() const { return m_current; }
    void set_current(int index);

private:
    std::vector<TabPage*> m_pages;
    int m_current = 0;
};

// The container of one page's controls; it covers the whole tab control and is visible while
// its page is in front. Its caption is the tab's caption.
class TabPage final : public Control {
public:
    TabPage(std::string name, Form& form, TabControl& parent, int index);
    int index() const { return m_index; }

private:
    int m_index;
};

class Frame final : public Control {
public:
    Frame(std::string name, Form& form, Control* parent, Rect rect);
};

class CommandButton final : public Control {
public:
    CommandButton(std::string name, Form& form, Control* parent, Rect rect);

    std::function<void()> on_click;

    // The platform's press: the back ends call this only for a button the player could press.
    void click();
};

class Label final : public Control {
public:
    Label(std::string name, Form& form, Control* parent, Rect rect);

    bool single_border() const { return m_single_border; }
    void set_single_border(bool single_border) { m_single_border = single_border; }
    Alignment alignment() const { return m_alignment; }
    void set_alignment(Alignment alignment) { m_alignment = alignment; }
    bool transparent() const { return m_transparent; }
    void set_transparent(bool transparent) { m_transparent = transparent; }

private:
    bool m_single_border = false;
    Alignment m_alignment = Alignment::Left;
    bool m_transparent = false;
};

enum class ComboStyle {
    DropDownList, // fixed entries, no typing
    Editable,     // entries to pick, or any typed text
};

class ComboBox final : public Control {
public:
    ComboBox(std::string name, Form& form, Control* parent, Rect rect, ComboStyle style);

    ComboStyle style() const { return m_style; }
    // At most this many characters of an editable field's text are kept, as a toolkit's field
    // keeps the beginning of what does not fit; 0 for the toolkit's own bound.
    int max_length() const { return m_max_length; }
    void set_max_length(int max_length);
    const std::vector<std::string>& items() const { return m_items; }
    void set_items(std::vector<std::string> items);

    // Empty while nothing is chosen or typed.
    const std::string& text() const { return m_text; }
    // -1 while the text is not an entry of the list.
    int list_index() const { return m_list_index; }
    // The player picks an entry.
    void choose(int index);
    // The player types into an editable field.
    void set_text(std::string text);

private:
    ComboStyle m_style;
    int m_max_length = 0;
    std::vector<std::string> m_items;
    std::string m_text;
    int m_list_index = -1;
};

// A bar filled to value ÷ max of its width.
class ProgressBar final : public Control {
public:
    ProgressBar(std::string name, Form& form, Control* parent, Rect rect, float max);

    float min() const { return 0; }
    float max() const { return m_max; }
    void set_max(float max);
    float value() const { return m_value; }
    void set_value(float value); // from min to max only

private:
    float m_max;
    float m_value = 0;
};

// A filled rectangle without a border.
class Shape final : public Control {
public:
    Shape(std::string name, Form& form, Control* parent, Rect rect, SystemColour fill);
    SystemColour fill() const { return m_fill; }

    // A shape that grows across a box as a gauge reads as progress: its width out of this
    // length, in twips; 0 for a plain shape.
    float gauge_length() const { return m_gauge_length; }
    void set_gauge_length(float length) { m_gauge_length = length; }

private:
    SystemColour m_fill;
    float m_gauge_length = 0;
};

// A straight line; its rect spans the two ends.
class Line final : public Control {
public:
    Line(std::string name, Form& form, Control* parent, float x1, float y1, float x2, float y2);
};

// An image showing a picture of the resources, at its natural size.
class Image final : public Control {
public:
    Image(std::string name, Form& form, Control* parent, Rect rect, std::string picture);
    const std::string& picture() const { return m_picture; }

private:
    std::string m_picture;
};

// A user-interface timer: interval in milliseconds, 0 = stopped. It tells its back end of every
// change, and the back end's TickSchedule delivers its ticks.
class Timer final : public Control {
public:
    Timer(std::string name, Form& form, Control* parent);
    ~Timer() override;

    std::function<void()> on_timer;

    int interval() const { return m_interval; }
    // The same interval again leaves a running timer alone: its next tick stays where it was.
    // Another non-zero value restarts the wait from now; 0 stops.
    void set_interval(int interval);

    // The runtime's tick. Returns false, doing nothing, while the timer's own handler runs:
    // a handler is never re-entered by its own tick.
    bool fire();
    bool firing() const { return m_firing; }

private:
    int m_interval = 0;
    bool m_firing = false;
};

} // namespace tappaloo::platform
