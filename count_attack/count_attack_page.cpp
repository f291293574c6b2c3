#include "count_attack/count_attack_page.h"

namespace tappaloo::count_attack {

using namespace platform;

// The definition leaves the buttons' captions as placeholders; the main window's load sets them.
CountAttackPage::CountAttackPage(Form& form, TabPage& page)
    : cmb_Start2(form.add<CommandButton>("cmb_Start2", page, Rect { 3600, 1320, 2775, 1935 }))
    , cmb_Stop2(form.add<CommandButton>("cmb_Stop2", page, Rect { 3720, 3360, 1095, 375 }))
    , cmb_Reset2(form.add<CommandButton>("cmb_Reset2", page, Rect { 5160, 3360, 1095, 375 }))
    , cmb_Setting2(form.add<CommandButton>("cmb_Setting2", page, Rect { 2640, 3960, 2175, 495 }))
    , cmb_exp_Count(form.add<CommandButton>("cmb_exp_Count", page, Rect { 5040, 4080, 1335, 375 }))
    , m_form(form)
{
    for (auto* button : { &cmb_Start2, &cmb_Stop2, &cmb_Reset2, &cmb_Setting2, &cmb_exp_Count })
        button->set_caption(button->name());
    cmb_Start2.set_enabled(false);
    cmb_Stop2.set_enabled(false);
    cmb_Reset2.set_enabled(false);
}

std::vector<Control*> CountAttackPage::focus_order() const
{
    return { &cmb_exp_Count, &cmb_Start2, &cmb_Reset2, &cmb_Stop2, &cmb_Setting2 };
}

} // namespace tappaloo::count_attack
