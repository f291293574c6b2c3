#pragma once

// One progress bar used as one decimal place of a counter. The bar's value is the digit: the
// place keeps no number of its own beside it.

#include "platform/control.h"

#include <optional>
#include <string>

namespace tappaloo::counters {

// What a place adds, where it carries out, its range and its multiplier in the row's total.
struct DigitBarRule {
    float step = 1;             // added by one carry into the place, or one direct increment
    std::optional<float> limit; // the value at which the place carries out; none: never tested
    float max = 10;             // the bar's range at rest
    float weight = 1;           // the place's multiplier when the row is totalled
};

class DigitBar {
public:
    // Gives the bar the range of its rule.
    DigitBar(platform::ProgressBar& bar, DigitBarRule rule);

    const std::string& name() const { return m_bar->name(); }
    platform::ProgressBar& bar() const { return *m_bar; }

    float value() const { return m_bar->value(); }
    void set_value(float value) { m_bar->set_value(value); }

    float step() const { return m_rule.step; }
    const std::optional<float>& limit() const { return m_rule.limit; }
    float weight() const { return m_rule.weight; }
    float max() const { return m_bar->max(); }
    float max_at_rest() const { return m_rule.max; }

    // Lets the bar hold a value past its range at rest; it is then drawn full.
    void widen_to(float max);
    // Sets the bar to 0 and gives it back its range at rest.
    void clear();

private:
    platform::ProgressBar* m_bar;
    DigitBarRule m_rule;
};

} // namespace tappaloo::counters
