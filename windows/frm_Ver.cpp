#include "windows/frm_Ver.h"

#include "platform/definition.h"
#include "resources/texts.h"
#include "resources/window_texts.h"

#include <string>

namespace tappaloo::windows {

using namespace platform;

namespace {

// Label1, Label2, Label3, Label5 and Label6: bordered, centred fields whose definition texts are
// placeholders that Form_Load replaces.
const LabelLook field { .single_border = true, .alignment = Alignment::Centre };

Font product_font()
{
    return { .face = std::string(texts::ms_pgothic), .points = 12, .japanese_charset = true };
}

} // namespace

// The client area's top-left corner stays at 2595, 2955 on the screen, wherever the main window is.
frm_Ver::frm_Ver(Runtime& runtime)
    : Form("frm_Ver", runtime, Rect { 2595, 2955, 4935, 1575 })
    , Image1(add_image(*this, "Image1", *this, { 120, 120, 480, 480 }, "tappaloo"))
    , Label1(add_label(*this, "Label1", *this, { 720, 75, 3015, 345 }, "Label1",
                       { .single_border = true, .alignment = Alignment::Centre, .font = product_font() }))
    , Command1(add_button(*this, "Command1", *this, { 3960, 120, 855, 375 }, texts::ver::ok_button))
    , Label2(add_label(*this, "Label2", *this, { 720, 480, 1695, 255 }, "Label2", field))
    , Label3(add_label(*this, "Label3", *this, { 2520, 480, 1215, 255 }, "Label3", field))
    , Label7(add_label(*this, "Label7", *this, { 120, 840, 255, 255 }, texts::ver::postal_mark,
                       { .fore_colour = Rgb { 255, 0, 0 } }))
    , Label9(add_label(*this, "Label9", *this, { 360, 840, 1095, 255 }, texts::ver::mail_caption))
    , Label5(add_label(*this, "Label5", *this, { 2040, 840, 2775, 255 }, "Label5", field))
    , Label4(add_label(*this, "Label4", *this, { 120, 1200, 255, 255 }, texts::ver::at_mark,
                       { .fore_colour = Rgb { 0, 0, 255 } }))
    , Label8(add_label(*this, "Label8", *this, { 360, 1200, 1575, 255 }, texts::ver::homepage_caption))
    , Label6(add_label(*this, "Label6", *this, { 2040, 1200, 2775, 255 }, "Label6", field))
    , Timer1(add_timer(*this, "Timer1", *this))
{
    set_caption(std::string(texts::ver::caption));
    set_border_style(BorderStyle::FixedDialog);
    set_minimize_button(false);
    set_taskbar_entry(false);
    set_start_position(StartPosition::Fixed);
    set_icon(""); // no icon in the caption bar
    // The icon is the program's own, and a reader names it so.
    Image1.set_spoken_name(std::string(Runtime::application_title));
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
