#include "windows/open_windows.h"

namespace tappaloo::windows {

// Touching a panel loads the window from its definition, so the choice is made on a fresh one.
void cmb_exp_Time_Click(platform::Loadable<frm_Exp>& exp)
{
    exp.get().frm_exp_Time.set_visible(true);
    exp.get().frm_exp_Count.set_visible(false);
    exp.show_modal();
}

void cmb_exp_Count_Click(platform::Loadable<frm_Exp>& exp)
{
    exp.get().frm_exp_Time.set_visible(false);
    exp.get().frm_exp_Count.set_visible(true);
    exp.show_modal();
}

// The window loads, and Form_Load runs, inside the display; it returns once OK or the close box
// has unloaded the window.
void cmb_Ver_Click(platform::Loadable<frm_Ver>& ver)
{
    ver.show_modal();
}

} // namespace tappaloo::windows
