#pragma once

// A window held against its definition written out as a table: one row per control, in the
// order of the definition, each with at least the control's name, kind, place (rect) and text
// colour (fore_colour). What else a row says is checked by the caller's check.

#include "platform/control.h"
#include "platform/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tappaloo::testing_support {

// check(const platform::Control&, const Row&) runs on every control found.
template<class Row, class Check>
void expect_controls_as_defined(const platform::Form& form, const std::vector<Row>& definition, const Check& check)
{
    std::vector<std::string> names;
    for (const auto* control : form.controls())
        names.push_back(control->name());
    std::vector<std::string> defined;
    for (const auto& row : definition)
        defined.push_back(row.name);
    EXPECT_EQ(names, defined);

    for (const auto& expected : definition) {
        SCOPED_TRACE(expected.name);
        const auto* control = form.find(expected.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->kind(), expected.kind);
        EXPECT_EQ(control->rect(), expected.rect);
        EXPECT_EQ(control->fore_colour(), expected.fore_colour);
        check(*control, expected);
    }
}

} // namespace tappaloo::testing_support
