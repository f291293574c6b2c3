#pragma once

// An ordered row of digit bars, lowest place first, with the carry rule and the weighted total.
// The bars are the row's only state.

#include "counters/digit_bar.h"

#include <cstddef>
#include <vector>

namespace tappaloo::counters {

class DigitBarCounter;

// The order in which a reset writes the places.
enum class ResetOrder {
    LowestFirst,
    HighestFirst,
};

// A row's total with the row's own grouping of the terms, in single precision.
using TotalFormula = float (*)(const DigitBarCounter& row);

class DigitBarCounter {
public:
    // Every place below the top needs a limit. The top place carries nowhere: with a limit it is
    // tested by top_reached(), without one never. A null formula sums the terms lowest first.
    DigitBarCounter(std::vector<DigitBar> bars, ResetOrder reset_order, TotalFormula total_formula = nullptr);

    std::size_t size() const { return m_bars.size(); }
    const DigitBar& place(std::size_t index) const; // 0 is the lowest place
    const DigitBar& top() const { return m_bars.back(); }

    // Adds the lowest place's step, then runs one carry pass upwards: a place at its limit is
    // set to 0 and adds its upper neighbour's step, whose test comes next and sees that value.
    // A carry past the top bar's range widens that bar instead of breaking it.
    void increment();
    // Sets every place to 0 in the row's reset order and gives widened bars their range back.
    void reset();
    float total() const;
    // Whether the top place has a limit and holds it or more. Carries into the top place go on
    // past its limit, so this stays true once it has become true.
    bool top_reached() const;

    // A place's value times its weight: the terms the total formulas group.
    float term(std::size_t index) const;

private:
    void add_step(std::size_t index);

    std::vector<DigitBar> m_bars;
    ResetOrder m_reset_order;
    TotalFormula m_total;
};

} // namespace tappaloo::counters
