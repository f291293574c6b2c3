// What the Windows program's end-to-end scripts need to know of its windows, from the windows'
// own definitions: their captions, and where each control's middle is, in pixels at 96 dpi
// from the corner of its window's client area. Played on the headless runtime; one fact a line:
//
//   main_caption=Tappaloo!  - Version 1.10
//   box_caption=Tappaloo
//   record_prefix=...
//   frm_Ver.caption=...
//   frm_Main.cmb_Close=487 284
//
// The scripts read them with facts_load (tests/wine/wine_lib.sh).

#include "app/frm_Main.h"
#include "platform/headless/headless_runtime.h"
#include "resources/count_attack_texts.h"
#include "resources/texts.h"
#include "resources/time_attack_texts.h"

#include <fcntl.h>
#include <io.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

using namespace tappaloo;

void print(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

void print_form(const platform::Form& form)
{
    print(form.name() + ".caption=" + form.caption());
    for (const platform::Control* control : form.controls()) {
        if (control->kind() == platform::ControlKind::Timer || control->kind() == platform::ControlKind::TabPage)
            continue;
        long x = std::lround((control->left_in_form() + control->width() / 2) / 15);
        long y = std::lround((control->top_in_form() + control->height() / 2) / 15);
        print(form.name() + "." + control->name() + "=" + std::to_string(x) + " " + std::to_string(y));
    }
}

} // namespace

int main()
{
    // Lines end in \n alone, for the shell.
    _setmode(_fileno(stdout), _O_BINARY);
    platform::headless::HeadlessRuntime runtime;
    app::frm_Main main_window(runtime);
    runtime.on_modal = [&](platform::Form& form) {
        print_form(form);
        runtime.close_box(form);
    };
    runtime.run(main_window);
    print("main_caption=" + main_window.caption());
    print("box_caption=" + std::string(platform::Runtime::application_title));
    // A record message: the prefix, the time or the clicks, the suffix.
    print("record_prefix=" + std::string(texts::record_prefix));
    print("time_record_suffix=" + std::string(texts::time_attack::record_suffix));
    print("count_record_suffix=" + std::string(texts::count_attack::record_suffix));
    print_form(main_window);
    runtime.click(main_window.cmb_Ver);
    runtime.click(main_window.time_page.cmb_exp_Time);
    return 0;
}
