/*
 * Builds the help window wholly in its constructor: the initialiser list adds the controls and
 * binds a reference member to each, and the body then sets the window's behaviour and wires its
 * button. Two panels share one rectangle and hold nine labels each, while the footer and the
 * button sit on the form itself. Whoever opens the window picks the panel through those public
 * references before showing it, and the button's click unloads it.
 */
#include "windows/frm_Exp.h"

#include "platform/definition.h"
#include "resources/window_texts.h"

#include <string>
#include <string_view>
#include <utility>

namespace tappaloo::windows {

using namespace platform;

namespace {

// The form is passed twice, first as the owner that the control is added to and then as the
// container it sits in; the labels name a panel as container instead.
Frame& add_panel(Form& form, std::string name, std::string_view caption)
{
    // The panel ends at 120 + 3375 = 3495, which leaves 105 units above the footer row at 3600.
    auto& panel = add_frame(form, std::move(name), form, { 120, 120, 5055, 3375 }, caption);
    panel.set_visible(false);
    return panel;
}

} // namespace

// References bind in the order the header declares them, whatever the order here, so each panel
// must stay declared before its labels, which use it as container. Five texts, such as stop_ends,
// serve both panels, so rewording one changes both.
frm_Exp::frm_Exp(Runtime& runtime)
    : Form("frm_Exp", runtime, Rect { 0, 0, 5295, 4425 })
    , frm_exp_Time(add_panel(*this, "frm_exp_Time", texts::exp::time_panel))
    , Label1(add_label(*this, "Label1", frm_exp_Time, { 240, 360, 4575, 255 }, texts::exp::time_measures))
    , Label2(add_label(*this, "Label2", frm_exp_Time, { 360, 720, 855, 255 }, texts::exp::how_to_measure))
    , Label3(add_label(*this, "Label3", frm_exp_Time, { 480, 960, 2775, 375 }, texts::exp::time_step_set))
    , Label4(add_label(*this, "Label4", frm_exp_Time, { 480, 1200, 3255, 255 }, texts::exp::step_press_toggle))
    , Label5(add_label(*this, "Label5", frm_exp_Time, { 480, 1440, 3495, 255 }, texts::exp::step_hit_click))
    , Label6(add_label(*this, "Label6", frm_exp_Time, { 240, 1920, 4815, 255 }, texts::exp::time_total_shown))
    , Label7(add_label(*this, "Label7", frm_exp_Time, { 240, 2280, 4455, 255 }, texts::exp::stop_ends))
    , Label8(add_label(*this, "Label8", frm_exp_Time, { 240, 2640, 4335, 255 }, texts::exp::reset_restarts))
    , Label9(add_label(*this, "Label9", frm_exp_Time, { 240, 3000, 4695, 255 }, texts::exp::time_set_again))
    , frm_exp_Count(add_panel(*this, "frm_exp_Count", texts::exp::count_panel))
    , Label18(add_label(*this, "Label18", frm_exp_Count, { 240, 360, 4575, 255 }, texts::exp::count_measures))
    , Label17(add_label(*this, "Label17", frm_exp_Count, { 360, 720, 855, 255 }, texts::exp::how_to_measure))
    , Label16(add_label(*this, "Label16", frm_exp_Count, { 480, 960, 2775, 255 }, texts::exp::count_step_set))
    , Label15(add_label(*this, "Label15", frm_exp_Count, { 480, 1200, 3255, 255 }, texts::exp::step_press_toggle))
    , Label14(add_label(*this, "Label14", frm_exp_Count, { 480, 1440, 3495, 255 }, texts::exp::step_hit_click))
    , Label13(add_label(*this, "Label13", frm_exp_Count, { 240, 1920, 4815, 255 }, texts::exp::count_total_shown))
    , Label12(add_label(*this, "Label12", frm_exp_Count, { 240, 2280, 4455, 255 }, texts::exp::stop_ends))
    , Label11(add_label(*this, "Label11", frm_exp_Count, { 240, 2640, 4335, 255 }, texts::exp::reset_restarts))
    , Label10(add_label(*this, "Label10", frm_exp_Count, { 240, 3000, 4695, 255 }, texts::exp::count_set_again))
    , Label20(add_label(*this, "Label20", *this, { 600, 3600, 2895, 255 }, texts::exp::keyboard_is_cheating))
    , Label19(add_label(*this, "Label19", *this, { 240, 3960, 3615, 375 }, texts::exp::no_responsibility,
                        { .fore_colour = Rgb { 255, 0, 0 } }))
    , Command1(add_button(*this, "Command1", *this, { 3960, 3600, 1215, 735 }, texts::exp::close_button))
{
    set_caption(std::string(texts::exp::caption));
    set_border_style(BorderStyle::FixedToolWindow);
    set_minimize_button(false);
    set_taskbar_entry(false);
    set_start_position(StartPosition::Default);
    set_focus_order({ &Command1 });
    set_focus(Command1);
    // The handler captures this, so it is usable only while the form exists.
    Command1.on_click = [this] { Command1_Click(); };
}

// The close box unloads the window the same way, without running any handler of it.
void frm_Exp::Command1_Click()
{
    // Ends the modal display started by the opening handler.
    unload();
}

} // namespace tappaloo::windows
