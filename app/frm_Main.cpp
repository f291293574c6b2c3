/*
 * Builds the main window and connects its parts. Members are initialised in declaration order: the
 * tab control must exist before the pages, and adding the time page first puts it ahead of the
 * count page. The constructor body then sets the focus order and routes clicks to handlers; both
 * pages' explanation buttons share m_frm_Exp, which this form owns along with m_frm_Ver. Captions
 * follow later, through on_load.
 */
#include "app/frm_Main.h"

#include "platform/definition.h"
#include "resources/texts.h"
#include "windows/open_windows.h"

namespace tappaloo::app {

using namespace platform;

// The definition leaves the buttons' captions as placeholders; Form_Load sets them.
frm_Main::frm_Main(Runtime& runtime)
    : Form("frm_Main", runtime, Rect { 0, 0, 8130, 4635 })
    , SSTab1(add_tab_control(*this, "SSTab1", *this, { 0, 0, 6495, 4575 }))
    , time_page(*this, SSTab1.add_page(std::string(texts::tab_time_attack)))
    , count_page(*this, SSTab1.add_page(std::string(texts::tab_count_attack)))
    , cmb_Ver(add_button(*this, "cmb_Ver", *this, { 6600, 3600, 1455, 375 }, "cmb_Ver"))
    , cmb_Close(add_button(*this, "cmb_Close", *this, { 6600, 4080, 1455, 375 }, "cmb_Close"))
    , m_frm_Exp(runtime)
    , m_frm_Ver(runtime)
{
    set_caption(std::string(texts::main_caption));
    set_border_style(BorderStyle::FixedSingle);
    set_minimize_button(true);
    set_taskbar_entry(true);
    set_icon("tappaloo");
    SSTab1.set_spoken_name(std::string(texts::tab_row_spoken));

    // Focus runs from the two form buttons to the tab row, then through the count page before the
    // time page, the reverse of the order in which the tabs were added.
    std::vector<Control*> order { &cmb_Ver, &cmb_Close, &SSTab1 };
    for (auto* control : count_page.focus_order())
        order.push_back(control);
    for (auto* control : time_page.focus_order())
        order.push_back(control);
    set_focus_order(std::move(order));
    set_focus(cmb_Ver);

    // These handlers capture this, so none may run once the form is destroyed.
    on_load = [this] { Form_Load(); };
    cmb_Close.on_click = [this] { cmb_Close_Click(); };
    cmb_Ver.on_click = [this] { windows::cmb_Ver_Click(m_frm_Ver); };
    time_page.cmb_exp_Time.on_click = [this] { windows::cmb_exp_Time_Click(m_frm_Exp); };
    count_page.cmb_exp_Count.on_click = [this] { windows::cmb_exp_Count_Click(m_frm_Exp); };
}

// Writes to buttons inside both pages as well as the form's own, which works because on_load is
// assigned only after every member is built.
void frm_Main::Form_Load()
{
    cmb_Close.set_caption(std::string(texts::close_button));
    count_page.cmb_exp_Count.set_caption(std::string(texts::explanation_button));
    time_page.cmb_exp_Time.set_caption(std::string(texts::explanation_button));
    count_page.cmb_Start2.set_caption(std::string(texts::click_button));
    count_page.cmb_Reset2.set_caption(std::string(texts::reset_button));
    count_page.cmb_Setting2.set_caption(std::string(texts::toggle_open));
    count_page.cmb_Stop2.set_caption(std::string(texts::stop_button));
    cmb_Ver.set_caption(std::string(texts::version_button));
}

// Unloading the start-up window ends the program, with every timer and no message.
void frm_Main::cmb_Close_Click()
{
    unload();
}

} // namespace tappaloo::app
