#pragma once

// The one generic renderer: a top-level window for any form, with a widget for every control
// at twips ÷ 15 pixels, kept in step with the controls both ways. It knows the control kinds,
// never a particular window. It implements the renderer's contract (platform/renderer.h); its
// code lies in files by concern, named as in platform/win32/: form_window.cpp (making the
// widgets, keeping them in step), labels.cpp, buttons.cpp, combo_boxes.cpp, bars.cpp, tabs.cpp,
// graphics.cpp (each control kind's widget and its apply_), input.cpp (what the player may do),
// fonts.cpp and accessibility.cpp.

#include "platform/form.h"
#include "platform/qt/window_hints.h"
#include "platform/renderer.h"

#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tappaloo::platform::qt {

class ButtonWidget;
class ClassicFrame;

// Whole pixels at 96 dpi.
using platform::to_pixels;
QRect to_pixels(const Rect& rect);

// The fixed colours that the platform decides.
QColor system_colour(SystemColour colour);

class FormWindow final : public QWidget, private Renderer {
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
    // The frame around the client area: the one the window draws itself, or the one that the
    // window system reports once the window is on the screen; nullopt where nobody tells (see
    // reported_frame).
    std::optional<QMargins> frame_margins() const;
    // Qt moved the keyboard focus to widget: the form hears of it.
    void focus_moved(QWidget* widget);
    // Whether the player may use the control now (can_use.h): its window is within reach when
    // no modal window or message box of another is active. A change that a widget passes on for
    // a control the player may not use is refused, whatever route it came by.
    bool can_use(const Control& control) const override;

    // Whether a button of the window holds back a Space release until it knows whether the
    // release was the auto-repeat's: what the player did next must wait for it.
    bool input_waiting() const;
    // Settles at once every release held back: what the player did first counts first, before
    // another control takes a change by whatever route.
    void settle_input();
    // Told whenever a held-back release has been settled.
    std::function<void()> on_input_settled;

protected:
    // A blocked window brought to the front brings its modal window back; a window resized from
    // outside takes its fixed size back; a window that grows past the size it was placed at, in
    // a place the window system chose, is placed anew (see place_again_if_grown).
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // input.cpp: the close box, and the keys the window takes before its widgets.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // form_window.cpp: the widgets' making, and keeping them in step.
    void control_changed(Control& control, Property property) override;
    void create(Control& control);
    QWidget* parent_widget(const Control& control) const;
    QPoint offset_in_parent(const Control& control) const;
    void apply_window_style();
    // The frame that the window draws itself around its client area; none where it draws none.
    QMargins drawn_frame() const;
    WindowHints hints() const;
    void apply_form_geometry() override;
    void apply_all(Control& control);
    void apply_geometry(Control& control) override;
    QRect place_in_parent(const Control& control) const;
    void apply_caption(Control& control) override;
    void apply_shown(Control& control) override;
    void apply_enabled(Control& control) override;
    void apply_focus() override;
    void apply_font(Control& control) override;
    // The label that names a control for a screen reader.
    void apply_naming(Control& control);
    // A change of a container drawn without a widget reaches the widgets inside it.
    void apply_to_inner_widgets(Control& container, Property property);

    // labels.cpp: what the renderer tells a label of its neighbours: how far across it may
    // reach, and where windowed controls lie over it.
    QRect room_beside(const Control& control, const QRect& place) const;
    QRegion covered_by_windowed(const Control& control, const QRect& place) const;

    // combo_boxes.cpp
    void apply_text(Control& control) override;

    // bars.cpp
    void apply_value(Control& control) override;

    // tabs.cpp
    void apply_tabs(Control& control) override;

    // input.cpp: a change that a widget passes on for control: what the player did before it is
    // settled first, then whether the player may use the control.
    bool settled_can_use(const Control& control);

    // form_window.cpp: a window system that chooses a window's place does so when the window is
    // mapped, to fit the size it has then, and keeps its top-left corner when it grows. A window
    // that the window system placed itself (natively on Wayland every window; on X one that it
    // did not put at its fixed start) and that has grown past the size it was placed at is
    // mapped anew once the event at hand is handled, and so placed wholly on the screen again.
    bool placed_elsewhere() const;
    void place_again_if_grown();

    Form* m_form;
    ClassicFrame* m_frame = nullptr;
    QWidget* m_client = this; // the client area: the window, or the widget inside its own frame
    std::unordered_map<const Control*, QWidget*> m_widgets;
    std::vector<ButtonWidget*> m_buttons;
    QHash<const QWidget*, Control*> m_controls;
    QHash<const QWidget*, QStringList> m_combo_items;
    bool m_syncing = false;    // widgets being set from controls: their signals are not the player's
    QPointer<QWidget> m_owner; // the window it was presented over, if any
    QSize m_placed_size;       // the size the window had when it was last mapped
    bool m_placing_again = false;
};

} // namespace tappaloo::platform::qt
