#pragma once

// The main window: the tab control with the two measurement pages, Version and Quit.

#include "count_attack/count_attack_page.h"
#include "platform/runtime.h"
#include "time_attack/time_attack_page.h"
#include "windows/frm_Exp.h"
#include "windows/frm_Ver.h"

namespace tappaloo::app {

class frm_Main final : public platform::Form {
public:
    explicit frm_Main(platform::Runtime& runtime);

    platform::TabControl& SSTab1;
    time_attack::TimeAttackPage time_page;    // page 0
    count_attack::CountAttackPage count_page; // page 1
    platform::CommandButton& cmb_Ver;
    platform::CommandButton& cmb_Close;

    void Form_Load();
    void cmb_Close_Click();

private:
    platform::Loadable<windows::frm_Exp> m_frm_Exp;
    platform::Loadable<windows::frm_Ver> m_frm_Ver;
};

} // namespace tappaloo::app
