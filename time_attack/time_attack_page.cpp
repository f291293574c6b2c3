#include "time_attack/time_attack_page.h"

#include "counters/number_text.h"
#include "counters/rows.h"
#include "platform/definition.h"
#include "platform/runtime.h"
#include "resources/texts.h"
#include "resources/time_attack_texts.h"

#include <string>

namespace tappaloo::time_attack {

using namespace platform;
namespace page_texts = texts::time_attack;

namespace {

Font unit_font()
{
    return { .face = std::string(texts::ms_pgothic), .points = 12, .japanese_charset = true };
}

} // namespace

// The bars take their ranges from the digit-bar rows.
TimeAttackPage::TimeAttackPage(Form& form, TabPage& page)
    : Frame5(add_frame(form, "Frame5", page, { 120, 480, 3375, 2415 }, page_texts::click_count_frame))
    , Label24(add_label(form, "Label24", Frame5, { 120, 240, 735, 255 }, page_texts::ten_thousands_place,
                        { .transparent = true }))
    , pgb_Mil2(add_bar(form, "pgb_Mil2", Frame5, { 840, 240, 2415, 135 }))
    , Label23(add_label(form, "Label23", Frame5, { 120, 480, 735, 255 }, page_texts::thousands_place))
    , pgb_Sen2(add_bar(form, "pgb_Sen2", Frame5, { 840, 360, 2415, 375 }))
    , Label18(add_label(form, "Label18", Frame5, { 120, 840, 735, 255 }, texts::hundreds_place))
    , pgb_Hand2(add_bar(form, "pgb_Hand2", Frame5, { 840, 720, 2415, 375 }))
    , Label17(add_label(form, "Label17", Frame5, { 120, 1200, 735, 255 }, texts::tens_place))
    , pgb_Ten2(add_bar(form, "pgb_Ten2", Frame5, { 840, 1080, 2415, 375 }))
    , Label16(add_label(form, "Label16", Frame5, { 120, 1560, 735, 255 }, texts::ones_place))
    , pgb_One2(add_bar(form, "pgb_One2", Frame5, { 840, 1440, 2415, 375 }))
    , Line2(add_line(form, "Line2", Frame5, 120, 1920, 3240, 1920))
    , Label15(add_label(form, "Label15", Frame5, { 90, 2040, 975, 255 }, page_texts::remaining_label,
                        { .transparent = true }))
    , Label14(add_label(form, "Label14", Frame5, { 840, 2040, 2415, 255 }, page_texts::remaining_at_rest,
                        { .single_border = true, .alignment = Alignment::Centre }))
    , Frame6(add_frame(form, "Frame6", page, { 3600, 480, 2775, 2415 }, texts::time_gauge_frame))
    , Timer3(add_timer(form, "Timer3", Frame6))
    , Shape3(add_shape(form, "Shape3", Frame6, { 143, 277, 15, 340 }, SystemColour::ActiveTitleBar))
    , pgb_Min(add_bar(form, "pgb_Min", Frame6, { 120, 240, 2415, 375 }))
    , Label19(add_label(form, "Label19", Frame6, { 2160, 600, 375, 255 }, page_texts::minutes_unit,
                        { .font = unit_font() }))
    , pgb_Sec(add_bar(form, "pgb_Sec", Frame6, { 120, 960, 1500, 375 }))
    , Label20(add_label(form, "Label20", Frame6, { 1680, 1080, 495, 255 }, page_texts::seconds_unit,
                        { .font = unit_font() }))
    , pgb_None(add_bar(form, "pgb_None", Frame6, { 120, 1440, 2415, 135 }))
    , pgb_None2(add_bar(form, "pgb_None2", Frame6, { 120, 1680, 2415, 135 }))
    , Line3(add_line(form, "Line3", Frame6, 120, 1920, 2640, 1920))
    , Label21(add_label(form, "Label21", Frame6, { 120, 2040, 735, 255 }, texts::total_label))
    , Label22(add_label(form, "Label22", Frame6, { 840, 2040, 1335, 255 }, page_texts::total_time_at_rest,
                        { .single_border = true, .alignment = Alignment::Centre }))
    , Label26(add_label(form, "Label26", Frame6, { 2280, 2100, 375, 255 }, page_texts::seconds_unit))
    , Command6(add_button(form, "Command6", page, { 120, 3000, 2655, 1455 }, texts::click_button))
    , Command4(add_button(form, "Command4", page, { 2880, 3000, 1095, 375 }, texts::stop_button))
    , Command5(add_button(form, "Command5", page, { 2880, 3480, 1095, 375 }, texts::reset_button))
    , Frame4(add_frame(form, "Frame4", page, { 4080, 3000, 2295, 615 }, page_texts::settings_frame))
    , Label13(add_label(form, "Label13", Frame4, { 240, 290, 735, 255 }, page_texts::set_value_label))
    , Combo6(add_combo(form, "Combo6", Frame4, { 960, 240, 1095, 300 }, ComboStyle::DropDownList, page_texts::targets))
    , Command7(add_button(form, "Command7", page, { 4080, 3720, 2295, 255 }, texts::toggle_open))
    , cmb_exp_Time(add_button(form, "cmb_exp_Time", page, { 5040, 4080, 1335, 375 }, "cmb_exp_Time"))
    , m_form(form)
    , m_clicks(counters::time_attack_row(pgb_One2, pgb_Ten2, pgb_Hand2, pgb_Sen2, pgb_Mil2))
    , m_stopwatch(counters::stopwatch_row(pgb_None2, pgb_None, pgb_Sec, pgb_Min))
{
    // The bars' place labels stand beside them (Label24 reaches down beside pgb_Sen2 as well);
    // the stopwatch's two lowest bars have no label of their own and read as places of Sec.
    pgb_Mil2.set_labelled_by(Label24);
    pgb_Sen2.set_labelled_by(Label23);
    pgb_Hand2.set_labelled_by(Label18);
    pgb_Ten2.set_labelled_by(Label17);
    pgb_One2.set_labelled_by(Label16);
    pgb_Min.set_labelled_by(Label19);
    pgb_Sec.set_labelled_by(Label20);
    pgb_None.set_labelled_by(Label20, std::string(texts::ones_place));
    pgb_None2.set_labelled_by(Label20, std::string(page_texts::seconds_tenths_place));
    Combo6.set_labelled_by(Label13);
    // The remaining count is read with the click button when the player asks, not at every click.
    Command6.set_described_by({ &Label15, &Label14 });
    Command6.set_enabled(false);
    Command4.set_enabled(false);
    Command5.set_enabled(false);

    Command7.on_click = [this] { Command7_Click(); };
    Command6.on_click = [this] { Command6_Click(); };
    Command4.on_click = [this] { Command4_Click(); };
    Command5.on_click = [this] { Command5_Click(); };
    Timer3.on_timer = [this] { Timer3_Timer(); };
}

std::vector<Control*> TimeAttackPage::focus_order() const
{
    return { &Command7, &Command6, &Command5, &Command4, &Combo6, &cmb_exp_Time };
}

void TimeAttackPage::set_settings_enabled(bool enabled)
{
    Combo6.set_enabled(enabled);
    Frame4.set_enabled(enabled);
    Label13.set_enabled(enabled);
}

// The settings toggle: its caption says whether the target is locked.
void TimeAttackPage::Command7_Click()
{
    if (Command7.caption() == texts::toggle_locked) {
        set_settings_enabled(true);
        Command7.set_caption(std::string(texts::toggle_open));
        Command6.set_enabled(false);
        return;
    }
    if (Combo6.text().empty()) {
        m_form.runtime().message_box(page_texts::missing_target, MessageStyle::Exclamation);
        return;
    }
    set_settings_enabled(false);
    Command7.set_caption(std::string(texts::toggle_locked));
    Command6.set_enabled(true);
    Label14.set_caption(Combo6.text());
}

// Every click assigns the stopwatch's interval: the first one starts it, one after an overflow
// starts it again, and the others leave the running stopwatch undisturbed.
void TimeAttackPage::Command6_Click()
{
    Timer3.set_interval(stopwatch_interval);
    Command7.set_enabled(false);
    Command4.set_enabled(true);
    m_clicks.increment();
    Label14.set_caption(counters::number_text(counters::read_decimal(Combo6.text()) - m_clicks.total()));
    if (Label14.caption() != "0")
        return;
    Timer3.set_interval(0);
    Command4.set_enabled(false);
    Command5.set_enabled(true);
    Command6.set_enabled(false);
    set_settings_enabled(true);
    m_form.runtime().message_box(std::string(texts::record_prefix) + Label22.caption()
                                     + std::string(page_texts::record_suffix),
                                 MessageStyle::Plain);
}

// STOP ends the measurement without a record; the bars and labels keep what they show.
void TimeAttackPage::Command4_Click()
{
    Command6.set_enabled(false);
    Timer3.set_interval(0);
    Command4.set_enabled(false);
    Command5.set_enabled(true);
}

// RESET leaves the chosen target selected, so the toggle can lock it again at once.
void TimeAttackPage::Command5_Click()
{
    Label22.set_caption(std::string(page_texts::total_time_at_rest));
    m_stopwatch.reset();
    Label14.set_caption(std::string(page_texts::remaining_at_rest));
    m_clicks.reset();
    Command5.set_enabled(false);
    set_settings_enabled(true);
    Command7.set_enabled(true);
    Command7.set_caption(std::string(texts::toggle_open));
}

// The stopwatch counts ticks, not clock time. At ten stopwatch minutes it stops itself, but
// the measurement goes on: a later click starts it again, and the next tick reports the
// overflow once more, since the minutes never fall back below ten until RESET.
void TimeAttackPage::Timer3_Timer()
{
    m_stopwatch.increment();
    if (m_stopwatch.top_reached()) {
        Timer3.set_interval(0);
        m_form.runtime().message_box(page_texts::stopwatch_overflow, MessageStyle::Critical);
    }
    Label22.set_caption(counters::number_text(m_stopwatch.total()));
}

} // namespace tappaloo::time_attack
