#include "windows/frm_Ver.h"

namespace tappaloo::windows {

using namespace platform;

frm_Ver::frm_Ver(Runtime& runtime)
    : Form("frm_Ver", runtime, Rect { 2595, 2955, 4935, 1575 })
    , Command1(add<CommandButton>("Command1", *this, Rect { 3960, 120, 855, 375 }))
{
    set_border_style(BorderStyle::FixedDialog);
    set_taskbar_entry(false);
    set_start_position(StartPosition::Fixed);
    Command1.set_caption("OK");
    Command1.on_click = [this] { Command1_Click(); };
}

void frm_Ver::Command1_Click()
{
    unload();
}

} // namespace tappaloo::windows
