#pragma once

// The one generic renderer: a top-level window for any form, with a widget for every control
// at twips ÷ 15 pixels, kept in step with the controls both ways. It knows the control kinds,
// never a particular window.

#include "platform/form.h"

#include <QHash>
#include <QMargins>
#include <QStringList>
#include <QWidget>

#include <unordered_map>

namespace tappaloo::platform::qt {

// Whole pixels at 96 dpi.
using platform::to_pixels;
QRect to_pixels(const Rect& rect);

// The fixed colours that the platform decides.
QColor system_colour(SystemColour colour);

class FormWindow final : public QWidget, private ControlObserver {
public:
    // Builds the widgets from the controls as they are and observes the form from then on.
    explicit FormWindow(Form& form);
    ~FormWindow() override;

    // The form, until detach(); afterwards nothing of the form is touched again.
    Form* form() const { return m_form; }
    void detach();

    // The widget that draws a control; nullptr for one drawn without (a timer, a tab page).
    QWidget* widget(const Control& control) const;
    // The control that a widget, or a widget inside it, belongs to.
    Control* control(const QWidget* widget) const;

    // Places the window (a fixed start puts the client area at the form's left and top), shows
    // it, brings it to the front and gives the keyboard focus to the form's focused control.
    void present(QWidget* owner);
    // The window manager's frame around the client area, once the window is on the screen.
    QMargins frame_margins() const;
    // Qt moved the keyboard focus to widget: the form hears of it.
    void focus_moved(QWidget* widget);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void control_changed(Control& control, Property property) override;

    void create(Control& control);
    QWidget* parent_widget(const Control& control) const;
    QPoint offset_in_parent(const Control& control) const;
    void apply_window_style();
    void apply_form_geometry();
    void apply_all(Control& control);
    void apply_geometry(Control& control);
    void apply_caption(Control& control);
    void apply_shown(Control& control);
    void apply_enabled(Control& control);
    void apply_value(Control& control);
    void apply_text(Control& control);
    void apply_tabs(Control& control);
    void apply_focus();
    void apply_font(Control& control);
    // A change of a container drawn without a widget reaches the widgets inside it.
    void apply_to_inner_widgets(Control& container, Property property);

    Form* m_form;
    std::unordered_map<const Control*, QWidget*> m_widgets;
    QHash<const QWidget*, Control*> m_controls;
    QHash<const QWidget*, QStringList> m_combo_items;
    bool m_syncing = false; // widgets being set from controls: their signals are not the player's
};

} // namespace tappaloo::platform::qt
