#pragma once

// The one way a window definition declares its controls: one call per control, in the order
// of the definition, with the control's name, container, place and what the definition gives
// it (caption, look, entries). A definition's placeholder caption is written out as it stands.

#include "platform/control.h"
#include "platform/form.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace tappaloo::platform {

// What a definition may give a label beside its caption; every field defaults to the plain label.
struct LabelLook {
    bool single_border = false;
    Alignment alignment = Alignment::Left;
    bool transparent = false;
    std::optional<Font> font = {};       // none: the window's font
    std::optional<Rgb> fore_colour = {}; // none: the window's text colour

    bool operator==(const LabelLook&) const = default;
};

// Its pages come from add_page, each with its tab's caption.
inline TabControl& add_tab_control(Form& form, std::string name, Control& parent, Rect rect)
{
    return form.add<TabControl>(std::move(name), parent, rect);
}

inline Frame& add_frame(Form& form, std::string name, Control& parent, Rect rect, std::string_view caption)
{
    auto& frame = form.add<Frame>(std::move(name), parent, rect);
    frame.set_caption(std::string(caption));
    return frame;
}

inline Label& add_label(Form& form, std::string name, Control& parent, Rect rect, std::string_view caption,
                        LabelLook look = {})
{
    auto& label = form.add<Label>(std::move(name), parent, rect);
    label.set_caption(std::string(caption));
    label.set_single_border(look.single_border);
    label.set_alignment(look.alignment);
    label.set_transparent(look.transparent);
    if (look.font)
        label.set_font(*look.font);
    if (look.fore_colour)
        label.set_fore_colour(*look.fore_colour);
    return label;
}

inline CommandButton& add_button(Form& form, std::string name, Control& parent, Rect rect, std::string_view caption)
{
    auto& button = form.add<CommandButton>(std::move(name), parent, rect);
    button.set_caption(std::string(caption));
    return button;
}

inline ComboBox& add_combo(Form& form, std::string name, Control& parent, Rect rect, ComboStyle style,
                           std::span<const std::string_view> entries)
{
    auto& combo = form.add<ComboBox>(std::move(name), parent, rect, style);
    combo.set_items({ entries.begin(), entries.end() });
    return combo;
}

// The range is not the definition's: the code that drives the bar gives it one before the
// window is shown (a digit bar takes the range of its place).
inline ProgressBar& add_bar(Form& form, std::string name, Control& parent, Rect rect)
{
    constexpr float toolkit_default_max = 100;
    return form.add<ProgressBar>(std::move(name), parent, rect, toolkit_default_max);
}

inline Shape& add_shape(Form& form, std::string name, Control& parent, Rect rect, SystemColour fill)
{
    return form.add<Shape>(std::move(name), parent, rect, fill);
}

inline Line& add_line(Form& form, std::string name, Control& parent, float x1, float y1, float x2, float y2)
{
    return form.add<Line>(std::move(name), parent, x1, y1, x2, y2);
}

inline Image& add_image(Form& form, std::string name, Control& parent, Rect rect, std::string picture)
{
    return form.add<Image>(std::move(name), parent, rect, std::move(picture));
}

inline Timer& add_timer(Form& form, std::string name, Control& parent)
{
    return form.add<Timer>(std::move(name), parent);
}

} // namespace tappaloo::platform
