/*
 * Checks a place's rule when the place is set up, and adjusts its bar's range as the value
 * outgrows it or is cleared.
 */
#include "counters/digit_bar.h"

#include "platform/assert.h"

namespace tappaloo::counters {

DigitBar::DigitBar(platform::ProgressBar& bar, DigitBarRule rule)
    : m_bar(&bar)
    , m_rule(rule)
{
    TAPPALOO_ASSERT(m_rule.step > 0, "a place moves by a positive step");
    TAPPALOO_ASSERT(!m_rule.limit || *m_rule.limit <= m_rule.max, "a place carries within its range");
    TAPPALOO_ASSERT(bar.value() <= m_rule.max, "a new place holds a value inside its range");
    m_bar->set_max(m_rule.max);
}

void DigitBar::widen_to(float max)
{
    if (max > m_bar->max())
        m_bar->set_max(max);
}

void DigitBar::clear()
{
    // The value drops first, so a widened bar holding 12 is not cut to a range of 10 while it
    // still holds 12.
    set_value(0);
    m_bar->set_max(m_rule.max);
}

} // namespace tappaloo::counters
