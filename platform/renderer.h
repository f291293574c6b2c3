#pragma once

// The renderer's contract, the same for every back end that draws: its FormWindow implements
// Renderer. A renderer makes, for one loaded form, a top-level window with something drawn for
// every control but a timer, at twips ÷ 15 pixels (scaled as the screen is), and keeps it in step
// with the controls both ways:
//
//   from the controls   it observes the form; every change of a property comes to the apply_
//                       of that property (apply() sends it), which draws it;
//   from the player     it turns what the player does into the controls' own actions
//                       (CommandButton::click, ComboBox::choose, ComboBox::set_text,
//                       TabControl::set_current, Form::unload from the close box), each only where
//                       can_use() holds, and undoes on the screen a change it refuses;
//   to the runtime      it is presented (shown over its owner, activated, focused as the form
//                       is), detached (lets go of the form, which is never touched again) and
//                       destroyed once none of its handlers runs.
//
// It knows the control kinds, never a particular window; no rule of the game lives in it. The
// places of labels come from label_room.h and label_fit.h, the rule of input from can_use.h.
// The toolkit's types (the owner, a control's widget) keep present(), detach(), widget() and
// control() out of this class: each FormWindow has them with its toolkit's types.

#include "platform/control.h"

namespace tappaloo::platform {

class Renderer : public ControlObserver {
public:
    // Whether the player may use the control now (can_use.h), as this window sees its reach.
    virtual bool can_use(const Control& control) const = 0;

protected:
    // Sends a change of one property to the apply_ that draws it.
    void apply(Control& control, Property property)
    {
        switch (property) {
        case Property::Caption: apply_caption(control); break;
        case Property::Enabled: apply_enabled(control); break;
        case Property::Visible: apply_shown(control); break;
        case Property::Geometry: apply_geometry(control); break;
        case Property::Value: apply_value(control); break;
        case Property::Text: apply_text(control); break;
        case Property::CurrentTab: apply_tabs(control); break;
        case Property::Focus: apply_focus(); break;
        case Property::Interval: break; // the runtime schedules timers
        }
    }

    // The window's client size, its frame's style and, for a fixed start, its place.
    virtual void apply_form_geometry() = 0;
    // A control's place in its container; a label's as label_fit() grows it.
    virtual void apply_geometry(Control& control) = 0;
    // The form's title, a button's, label's, frame's or tab page's caption.
    virtual void apply_caption(Control& control) = 0;
    // Shown where it and its containers are visible (a tab page only when in front).
    virtual void apply_shown(Control& control) = 0;
    // Enabled, and greyed, where it and its containers are enabled.
    virtual void apply_enabled(Control& control) = 0;
    // A progress bar's value and range.
    virtual void apply_value(Control& control) = 0;
    // A combo box's entries and text.
    virtual void apply_text(Control& control) = 0;
    // A tab control's captions and the page in front.
    virtual void apply_tabs(Control& control) = 0;
    // The control's font, or the window font.
    virtual void apply_font(Control& control) = 0;
    // The keyboard focus on the form's focused control.
    virtual void apply_focus() = 0;
};

} // namespace tappaloo::platform
