#pragma once

// The main window's handlers that open the explanation and version windows modally.

#include "platform/runtime.h"
#include "windows/frm_Exp.h"
#include "windows/frm_Ver.h"

namespace tappaloo::windows {

void cmb_exp_Time_Click(platform::Loadable<frm_Exp>& exp);
void cmb_exp_Count_Click(platform::Loadable<frm_Exp>& exp);
void cmb_Ver_Click(platform::Loadable<frm_Ver>& ver);

} // namespace tappaloo::windows
