#include "windows/frm_Exp.h"

namespace tappaloo::windows {

using namespace platform;

frm_Exp::frm_Exp(Runtime& runtime)
    : Form("frm_Exp", runtime, Rect { 0, 0, 5295, 4425 })
    , frm_exp_Time(add<Frame>("frm_exp_Time", *this, Rect { 120, 120, 5055, 3375 }))
    , frm_exp_Count(add<Frame>("frm_exp_Count", *this, Rect { 120, 120, 5055, 3375 }))
    , Command1(add<CommandButton>("Command1", *this, Rect { 3960, 3600, 1215, 735 }))
{
    set_border_style(BorderStyle::FixedToolWindow);
    set_taskbar_entry(false);
    frm_exp_Time.set_visible(false);
    frm_exp_Count.set_visible(false);
    Command1.on_click = [this] { Command1_Click(); };
}

void frm_Exp::Command1_Click()
{
    unload();
}

} // namespace tappaloo::windows
