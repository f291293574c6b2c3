/*
 * Counts on a row of bars: an increment steps the lowest place and carries upwards in one pass,
 * and the total is worked out from the bars' values whenever it is asked for.
 */
#include "counters/digit_bar_counter.h"

#include "platform/assert.h"

namespace tappaloo::counters {

DigitBarCounter::DigitBarCounter(std::vector<DigitBar> bars, ResetOrder reset_order,
                                 TotalFormula total_formula)
    : m_bars(std::move(bars))
    , m_reset_order(reset_order)
    , m_total(total_formula)
{
    TAPPALOO_ASSERT(!m_bars.empty(), "a row has at least one place");
    for (std::size_t k = 0; k + 1 < m_bars.size(); ++k)
        TAPPALOO_ASSERT(m_bars[k].limit().has_value(), "every place below the top carries");
}

const DigitBar& DigitBarCounter::place(std::size_t index) const
{
    TAPPALOO_ASSERT(index < m_bars.size(), "no such place");
    return m_bars[index];
}

void DigitBarCounter::increment()
{
    add_step(0);
    for (std::size_t k = 0; k + 1 < m_bars.size(); ++k) {
        // The test is for equality, so the steps must land exactly on the limit. From 99 in a row
        // of ones, tens and hundreds, the ones reach 10 and go to 0, the tens then do the same,
        // and the hundreds become 1.
        if (m_bars[k].value() == *m_bars[k].limit()) {
            m_bars[k].set_value(0);
            add_step(k + 1);
        }
    }
}

void DigitBarCounter::add_step(std::size_t index)
{
    DigitBar& bar = m_bars[index];
    float value = bar.value() + bar.step();
    // The top place has nowhere to carry: at 10 with a range of 10, the next step widens the bar
    // to 11 before the value is written.
    if (index + 1 == m_bars.size())
        bar.widen_to(value);
    bar.set_value(value);
}

void DigitBarCounter::reset()
{
    if (m_reset_order == ResetOrder::LowestFirst) {
        for (auto& bar : m_bars)
            bar.clear();
    } else {
        for (auto it = m_bars.rbegin(); it != m_bars.rend(); ++it)
            it->clear();
    }
}

float DigitBarCounter::term(std::size_t index) const
{
    return place(index).value() * place(index).weight();
}

float DigitBarCounter::total() const
{
    if (m_total)
        return m_total(*this);
    float sum = 0;
    for (std::size_t k = 0; k < m_bars.size(); ++k)
        sum += term(k);
    return sum;
}

bool DigitBarCounter::top_reached() const
{
    const auto& limit = top().limit();
    return limit && top().value() >= *limit;
}

} // namespace tappaloo::counters
