#pragma once

// A window, or one part of it, held against its definition written out as a table: one row per
// control, in the order of the definition (which is also the drawing order), with the control's
// name, container, kind, place, caption and look. Every window and page is checked by this one
// check; what it leaves out (a list's entries, a shape's colour) its own test holds.

#include "platform/control.h"
#include "platform/definition.h"
#include "platform/form.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tappaloo::testing_support {

struct ControlDefinition {
    std::string name;
    std::string parent;
    platform::ControlKind kind;
    platform::Rect rect;      // a line's spans its two ends; a timer's is empty
    std::string caption = {}; // as defined: a placeholder stays one until the window's load
    // Border, alignment and transparency are a label's; font and text colour any control's.
    platform::LabelLook look = {};
};

// What a control shows of a look; a control that is no label has the plain label's border,
// alignment and transparency.
inline platform::LabelLook look_of(const platform::Control& control)
{
    platform::LabelLook look { .font = control.font(), .fore_colour = control.fore_colour() };
    if (const auto* label = dynamic_cast<const platform::Label*>(&control)) {
        look.single_border = label->single_border();
        look.alignment = label->alignment();
        look.transparent = label->transparent();
    }
    return look;
}

// A look in words, so that a failure says what differs.
inline std::string look_text(const platform::LabelLook& look)
{
    std::ostringstream text;
    text << (look.single_border ? "single border" : "no border");
    switch (look.alignment) {
    case platform::Alignment::Left: text << ", left"; break;
    case platform::Alignment::Right: text << ", right"; break;
    case platform::Alignment::Centre: text << ", centred"; break;
    }
    text << (look.transparent ? ", transparent" : ", opaque");
    if (look.font) {
        text << ", font \"" << look.font->face << "\" " << look.font->points << " pt"
             << (look.font->japanese_charset ? " Japanese" : "") << (look.font->bold ? " bold" : "");
    }
    if (look.fore_colour) {
        text << ", colour " << int(look.fore_colour->red) << ' ' << int(look.fore_colour->green) << ' '
             << int(look.fore_colour->blue);
    }
    return text.str();
}

inline bool lies_inside(const platform::Control& control, const platform::Control& container)
{
    for (const auto* c = control.parent(); c; c = c->parent()) {
        if (c == &container)
            return true;
    }
    return false;
}

// Every control inside container (a form, a tab page, a frame) in the order of the window's
// controls, held against the definition's rows in their order.
inline void expect_controls_as_defined(const platform::Control& container,
                                       const std::vector<ControlDefinition>& definition)
{
    std::vector<std::string> names;
    for (const auto* control : container.form().controls()) {
        if (lies_inside(*control, container))
            names.push_back(control->name());
    }
    std::vector<std::string> defined;
    for (const auto& row : definition)
        defined.push_back(row.name);
    EXPECT_EQ(names, defined) << "the controls in the order of the definition";

    for (const auto& expected : definition) {
        SCOPED_TRACE(expected.name);
        const auto* control = container.form().find(expected.name);
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->parent(), nullptr);
        EXPECT_EQ(control->parent()->name(), expected.parent);
        EXPECT_EQ(control->kind(), expected.kind);
        EXPECT_EQ(control->rect(), expected.rect)
            << "left, top, width, height: " << control->left() << ", " << control->top() << ", " << control->width()
            << ", " << control->height();
        EXPECT_EQ(control->caption(), expected.caption);
        EXPECT_EQ(look_text(look_of(*control)), look_text(expected.look));
        EXPECT_TRUE(look_of(*control) == expected.look);
    }
}

} // namespace tappaloo::testing_support
