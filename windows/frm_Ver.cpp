#include "windows/frm_Ver.h"

#include "resources/texts.h"
#include "resources/window_texts.h"

#include <string>
#include <string_view>

namespace tappaloo::windows {

using namespace platform;

namespace {

Label& add_label(Form& form, std::string name, Rect rect, std::string_view text)
{
    auto& label = form.add<Label>(std::move(name), form, rect);
    label.set_caption(std::string(text));
    return label;
}

// A bordered, centred field; its definition text is a placeholder that Form_Load replaces.
Label& add_field(Form& form, std::string name, Rect rect)
{
    auto& label = add_label(form, name, rect, name);
    label.set_single_border(true);
    label.set_alignment(Alignment::Centre);
    return label;
}

} // namespace

// The client area's top-left corner stays at 2595, 2955 on the screen, wherever the main window is.
frm_Ver::frm_Ver(Runtime& runtime)
    : Form("frm_Ver", runtime, Rect { 2595, 2955, 4935, 1575 })
    , Image1(add<Image>("Image1", *this, Rect { 120, 120, 480, 480 }, "tappaloo"))
    , Label1(add_field(*this, "Label1", { 720, 75, 3015, 345 }))
    , Command1(add<CommandButton>("Command1", *this, Rect { 3960, 120, 855, 375 }))
    , Label2(add_field(*this, "Label2", { 720, 480, 1695, 255 }))
    , Label3(add_field(*this, "Label3", { 2520, 480, 1215, 255 }))
    , Label7(add_label(*this, "Label7", { 120, 840, 255, 255 }, texts::ver::postal_mark))
    , Label9(add_label(*this, "Label9", { 360, 840, 1095, 255 }, texts::ver::mail_caption))
    , Label5(add_field(*this, "Label5", { 2040, 840, 2775, 255 }))
    , Label4(add_label(*this, "Label4", { 120, 1200, 255, 255 }, texts::ver::at_mark))
    , Label8(add_label(*this, "Label8", { 360, 1200, 1575, 255 }, texts::ver::homepage_caption))
    , Label6(add_field(*this, "Label6", { 2040, 1200, 2775, 255 }))
    , Timer1(add<Timer>("Timer1", *this))
{
    set_caption(std::string(texts::ver::caption));
    set_border_style(BorderStyle::FixedDialog);
    set_minimize_button(false);
    set_taskbar_entry(false);
    set_start_position(StartPosition::Fixed);
    set_icon(""); // no icon in the caption bar
    Label1.set_font({ std::string(texts::ms_pgothic), 12, true, false });
    Command1.set_caption(std::string(texts::ver::ok_button));
    Label7.set_fore_colour({ 255, 0, 0 });
    Label4.set_fore_colour({ 0, 0, 255 });
    // The runtime starts the timer when the window loads.
    Timer1.set_interval(60);
    set_focus_order({ &Command1 });
    set_focus(Command1);

    on_load = [this] { Form_Load(); };
    on_unload = [this](bool& cancel) { Form_Unload(cancel); };
    Timer1.on_timer = [this] { Timer1_Timer(); };
    Command1.on_click = [this] { Command1_Click(); };
}

// Where the platform keeps a smallest size, the window takes that instead; its top-left corner
// stays, so it grows to the right and downwards.
void frm_Ver::Form_Load()
{
    set_outer_height(0);
    set_outer_width(0);
    Label1.set_caption(std::string(texts::ver::product));
    Label2.set_caption(std::string(texts::ver::rights));
    Label3.set_caption(std::string(texts::ver::author));
    Label5.set_caption(std::string(texts::ver::mail_address));
    Label6.set_caption(std::string(texts::ver::homepage_address));
}

// Each size is read back after its step, so the platform's whole pixels apply: the window ends
// at the first size above each limit that the steps reach, and later ticks change nothing.
void frm_Ver::Timer1_Timer()
{
    for (float w = outer_width(); w <= width_limit; w = outer_width())
        set_outer_width(w + growth_step);
    for (float h = outer_height(); h <= height_limit; h = outer_height())
        set_outer_height(h + growth_step);
}

// Unloading always goes through: the window never cancels it.
void frm_Ver::Form_Unload(bool& cancel)
{
    (void)cancel;
}

void frm_Ver::Command1_Click()
{
    unload();
}

} // namespace tappaloo::windows
