#include "time_attack/time_attack_page.h"

namespace tappaloo::time_attack {

using namespace platform;

TimeAttackPage::TimeAttackPage(Form& form, TabPage& page)
    : cmb_exp_Time(form.add<CommandButton>("cmb_exp_Time", page, Rect { 5040, 4080, 1335, 375 }))
    , m_form(form)
{
    cmb_exp_Time.set_caption("cmb_exp_Time");
}

std::vector<Control*> TimeAttackPage::focus_order() const
{
    return { &cmb_exp_Time };
}

} // namespace tappaloo::time_attack
