/*
 * Builds the count-attack page and runs it as a cycle of handlers that hand over to one another by
 * enabling and disabling buttons. The toggle checks and locks the amplification text, which opens
 * the click button; a click sets the timer and advances the digit bars; ticks widen the gauge
 * until it is full or STOP ends the run; RESET leads back to the open setting. Progress lives in
 * the controls themselves: captions, enabled flags, the gauge's width and the bars' values. One
 * parsed number serves as both timer interval and gauge step.
 */
#include "count_attack/count_attack_page.h"

#include "count_attack/amplification_value.h"
#include "counters/number_text.h"
#include "counters/rows.h"
#include "platform/definition.h"
#include "platform/runtime.h"
#include "resources/count_attack_texts.h"
#include "resources/texts.h"

#include <string>

namespace tappaloo::count_attack {

using namespace platform;
namespace page_texts = texts::count_attack;

namespace {

// The end of a run is tested against this length, while a finished gauge is drawn at the slightly
// shorter width below.
constexpr float gauge_length = 6000;
constexpr float full_gauge_width = 5950;
// Applies only to the newly built page: RESET writes 0, so later runs start from there.
constexpr float first_gauge_width = 15;

Font gauge_box_font()
{
    return { .face = std::string(texts::ms_pgothic), .points = 14.25f, .japanese_charset = true };
}

} // namespace

// The bars take their ranges from the digit-bar row. The definition leaves the buttons'
// captions as placeholders; the main window's load sets them.
CountAttackPage::CountAttackPage(Form& form, TabPage& page)
    : Frame1(add_frame(form, "Frame1", page, { 120, 480, 6255, 735 }, texts::time_gauge_frame))
    , Label6(add_label(form, "Label6", Frame1, { 120, 240, 6000, 375 }, page_texts::gauge_box,
                       { .single_border = true, .alignment = Alignment::Right, .font = gauge_box_font() }))
    , Shape2(add_shape(form, "Shape2", Frame1, { 143, 277, first_gauge_width, 340 }, SystemColour::ActiveTitleBar))
    , Timer2(add_timer(form, "Timer2", Frame1))
    , Frame2(add_frame(form, "Frame2", page, { 120, 1320, 3375, 2415 }, page_texts::click_count_frame))
    , Label7(add_label(form, "Label7", Frame2, { 120, 240, 735, 255 }, texts::hundreds_place))
    , pgb_Hand(add_bar(form, "pgb_Hand", Frame2, { 840, 240, 2415, 375 }))
    , Label8(add_label(form, "Label8", Frame2, { 120, 840, 735, 255 }, texts::tens_place))
    , pgb_Ten(add_bar(form, "pgb_Ten", Frame2, { 840, 840, 2415, 375 }))
    , Label9(add_label(form, "Label9", Frame2, { 120, 1440, 735, 255 }, texts::ones_place))
    , pgb_One(add_bar(form, "pgb_One", Frame2, { 840, 1440, 2415, 375 }))
    , Line1(add_line(form, "Line1", Frame2, 120, 1920, 3240, 1920))
    , Label10(add_label(form, "Label10", Frame2, { 120, 2040, 735, 255 }, texts::total_label))
    , Label11(add_label(form, "Label11", Frame2, { 840, 2040, 2415, 255 }, page_texts::total_at_rest,
                        { .single_border = true, .alignment = Alignment::Centre }))
    , cmb_Start2(add_button(form, "cmb_Start2", page, { 3600, 1320, 2775, 1935 }, "cmb_Start2"))
    , cmb_Stop2(add_button(form, "cmb_Stop2", page, { 3720, 3360, 1095, 375 }, "cmb_Stop2"))
    , cmb_Reset2(add_button(form, "cmb_Reset2", page, { 5160, 3360, 1095, 375 }, "cmb_Reset2"))
    , frm_Setting2(add_frame(form, "frm_Setting2", page, { 120, 3840, 2295, 615 }, page_texts::setting_frame))
    , Label12(add_label(form, "Label12", frm_Setting2, { 240, 290, 735, 255 }, page_texts::amplification_label))
    , Combo3(add_combo(form, "Combo3", frm_Setting2, { 960, 240, 1095, 300 }, ComboStyle::Editable,
                       page_texts::amplification_entries))
    , cmb_Setting2(add_button(form, "cmb_Setting2", page, { 2640, 3960, 2175, 495 }, "cmb_Setting2"))
    , cmb_exp_Count(add_button(form, "cmb_exp_Count", page, { 5040, 4080, 1335, 375 }, "cmb_exp_Count"))
    , m_form(form)
    , m_clicks(counters::count_attack_row(pgb_One, pgb_Ten, pgb_Hand))
{
    Shape2.set_gauge_length(gauge_length);
    Combo3.set_max_length(amplification_text_capacity);
    // A reader names a bar and the field after the label beside it.
    pgb_Hand.set_labelled_by(Label7);
    pgb_Ten.set_labelled_by(Label8);
    pgb_One.set_labelled_by(Label9);
    Combo3.set_labelled_by(Label12);
    // The click total is read with the click button when the player asks, not at every click.
    cmb_Start2.set_described_by({ &Label10, &Label11 });
    // With these three off, the toggle is the only way into a run.
    cmb_Start2.set_enabled(false);
    cmb_Stop2.set_enabled(false);
    cmb_Reset2.set_enabled(false);

    // The handlers capture this, so the page must stay at its address and outlive any event that
    // can still reach them.
    cmb_Setting2.on_click = [this] { cmb_Setting2_Click(); };
    cmb_Start2.on_click = [this] { cmb_Start2_Click(); };
    cmb_Stop2.on_click = [this] { cmb_Stop2_Click(); };
    cmb_Reset2.on_click = [this] { cmb_Reset2_Click(); };
    Timer2.on_timer = [this] { Timer2_Timer(); };
}

// The caption decides the direction: the locked text unlocks without a check, and any other
// caption is taken as open and has the field parsed first.
void CountAttackPage::cmb_Setting2_Click()
{
    if (cmb_Setting2.caption() == texts::toggle_locked) {
        Combo3.set_enabled(true);
        Label12.set_enabled(true);
        cmb_Setting2.set_caption(std::string(texts::toggle_open));
        cmb_Start2.set_enabled(false);
        frm_Setting2.set_enabled(true);
        return;
    }
    // An empty field and any text that is not a usable amplification value get the same message.
    if (!parse_amplification_value(Combo3.text())) {
        // Nothing has changed yet at this point, so the field stays editable and the click button
        // stays disabled.
        m_form.runtime().message_box(page_texts::missing_amplification, MessageStyle::Exclamation);
        return;
    }
    Combo3.set_enabled(false);
    Label12.set_enabled(false);
    cmb_Setting2.set_caption(std::string(texts::toggle_locked));
    // Reached only after a successful parse, which is what lets the click and tick handlers rely
    // on the locked text.
    cmb_Start2.set_enabled(true);
    frm_Setting2.set_enabled(false);
}

// Runs for every click, the first included, so the click that starts the gauge is counted too. The
// toggle goes off here so that the value cannot change during a run.
void CountAttackPage::cmb_Start2_Click()
{
    Timer2.set_interval(locked_amplification_value());
    cmb_Setting2.set_enabled(false);
    cmb_Stop2.set_enabled(true);
    m_clicks.increment();
    Label11.set_caption(counters::number_text(m_clicks.total()));
}

void CountAttackPage::cmb_Stop2_Click()
{
    // An interval of 0 ends the ticks; the gauge and the total keep their last values until RESET.
    Timer2.set_interval(0);
    cmb_Start2.set_enabled(false);
    cmb_Stop2.set_enabled(false);
    cmb_Reset2.set_enabled(true);
}

// Leaves the timer alone, because RESET is enabled only where the interval has just been set to 0.
// The text in Combo3 is kept, but must pass the toggle again.
void CountAttackPage::cmb_Reset2_Click()
{
    Shape2.set_width(0);
    m_clicks.reset();
    cmb_Reset2.set_enabled(false);
    cmb_Setting2.set_enabled(true);
    Combo3.set_enabled(true);
    Label12.set_enabled(true);
    Label11.set_caption(std::string(page_texts::total_at_rest));
    cmb_Setting2.set_caption(std::string(texts::toggle_open));
    cmb_Start2.set_enabled(false);
    frm_Setting2.set_enabled(true);
}

void CountAttackPage::Timer2_Timer()
{
    double step = locked_amplification_value();
    // Added in double, then narrowed to the float width. From 5950, a step of 100 gives 6050, so
    // 50 less than nothing remains and the run ends.
    Shape2.set_width(static_cast<float>(static_cast<double>(Shape2.width()) + step));
    float remaining = gauge_length - Shape2.width();
    // A width of exactly 6000 ends the gauge too.
    if (remaining > 0)
        return;
    Timer2.set_interval(0);
    // Replaces any overshoot, so a finished gauge has the same width whatever the step was.
    Shape2.set_width(full_gauge_width);
    cmb_Start2.set_enabled(false);
    cmb_Stop2.set_enabled(false);
    cmb_Reset2.set_enabled(true);
    // Comes last, when the timer is stopped and the buttons are already in their ended state. The
    // count is quoted from the label, which each click refreshes.
    m_form.runtime().message_box(
        std::string(texts::record_prefix) + Label11.caption() + std::string(page_texts::record_suffix),
        MessageStyle::Plain);
}

std::vector<Control*> CountAttackPage::focus_order() const
{
    return { &cmb_exp_Count, &cmb_Start2, &cmb_Reset2, &cmb_Stop2, &Combo3, &cmb_Setting2 };
}

// Parses the field afresh at each call, so it may be called only while the accepted text is locked
// in.
std::int32_t CountAttackPage::locked_amplification_value() const
{
    auto value = parse_amplification_value(Combo3.text());
    // The field is disabled from the moment the toggle accepted it until RESET.
    TAPPALOO_ASSERT(value, "a locked amplification value is a valid one");
    return *value;
}

} // namespace tappaloo::count_attack
