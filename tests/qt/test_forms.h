#pragma once

// Small forms for the runtime's own tests: every control kind once, and a dialog.

#include "platform/runtime.h"

namespace tappaloo::qt_testing {

// Every control kind, in a tab control, a frame and on the form itself. Places are twips; the
// pixel places the renderer must give them are in the tests.
struct EveryKindForm : platform::Form {
    explicit EveryKindForm(platform::Runtime& runtime)
        : Form("EveryKindForm", runtime, platform::Rect { 0, 0, 6000, 4500 })
    {
        set_caption("every kind");
        set_minimize_button(true);
        set_icon("tappaloo");
        inner.set_caption("inner");
        outer.set_caption("outer");
        frame.set_caption("frame");
        label.set_caption("label");
        list.set_items({ "10", "100", "1000" });
        field.set_items({ "10", "100", "1000" });
        // Not the order of the definition, which is Qt's own default order.
        set_focus_order({ &outer, &inner, &tabs, &list, &field });
        set_focus(outer);
    }

    platform::TabControl& tabs = add<platform::TabControl>("tabs", *this, platform::Rect { 150, 150, 4500, 3000 });
    platform::TabPage& page0 = tabs.add_page("first");
    platform::TabPage& page1 = tabs.add_page("second");
    platform::Frame& frame = add<platform::Frame>("frame", page0, platform::Rect { 120, 480, 2400, 1500 });
    platform::CommandButton& inner = add<platform::CommandButton>("inner", frame, platform::Rect { 120, 240, 1200, 375 });
    platform::Label& label = add<platform::Label>("label", frame, platform::Rect { 120, 720, 1500, 255 });
    platform::ProgressBar& bar = add<platform::ProgressBar>("bar", frame, platform::Rect { 120, 1080, 1500, 255 }, 10.0f);
    platform::ComboBox& list = add<platform::ComboBox>("list", page1, platform::Rect { 120, 480, 1095, 300 },
                                                       platform::ComboStyle::DropDownList);
    platform::ComboBox& field = add<platform::ComboBox>("field", page1, platform::Rect { 120, 960, 1095, 300 },
                                                        platform::ComboStyle::Editable);
    platform::Shape& shape = add<platform::Shape>("shape", *this, platform::Rect { 4800, 150, 600, 300 },
                                                  platform::SystemColour::ActiveTitleBar);
    platform::Line& line = add<platform::Line>("line", *this, 4800.0f, 600.0f, 5700.0f, 600.0f);
    platform::Image& image = add<platform::Image>("image", *this, platform::Rect { 4800, 900, 480, 480 }, "tappaloo");
    platform::CommandButton& outer = add<platform::CommandButton>("outer", *this, platform::Rect { 4800, 1500, 1000, 375 });
    // An opaque label half covered by a shape defined after it.
    platform::Label& under = add<platform::Label>("under", *this, platform::Rect { 4800, 2100, 600, 300 });
    platform::Shape& cover = add<platform::Shape>("cover", *this, platform::Rect { 5100, 2100, 600, 300 },
                                                  platform::SystemColour::ActiveTitleBar);
    platform::Timer& timer = add<platform::Timer>("timer", *this);
};

// A window with one button, of any border style; the button unloads it.
struct DialogForm : platform::Form {
    explicit DialogForm(platform::Runtime& runtime, platform::BorderStyle style = platform::BorderStyle::FixedDialog)
        : Form("DialogForm", runtime, platform::Rect { 2595, 2955, 3000, 1500 })
    {
        set_caption("dialog");
        set_border_style(style);
        set_taskbar_entry(false);
        ok.set_caption("OK");
        ok.on_click = [this] { unload(); };
        set_focus_order({ &ok });
        set_focus(ok);
    }

    platform::CommandButton& ok = add<platform::CommandButton>("ok", *this, platform::Rect { 1500, 600, 1000, 375 });
    platform::Timer& timer = add<platform::Timer>("timer", *this);
};

} // namespace tappaloo::qt_testing
