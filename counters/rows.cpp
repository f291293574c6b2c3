/*
 * Sets up the rows of three counters, each with its places from lowest to highest, its reset order
 * and its own total formula. An increment enters at the first place listed, so the order of the
 * list is the order of carrying.
 */
#include "counters/rows.h"

namespace tappaloo::counters {

namespace {

DigitBarRule place(float weight)
{
    // The range has to take in 10 itself, because the bar holds it for a moment before the carry
    // sets it to 0.
    return { .step = 1, .limit = 10, .max = 10, .weight = weight };
}

DigitBarRule untested_top(float weight)
{
    return { .step = 1, .limit = std::nullopt, .max = 10, .weight = weight };
}

// The groupings are the order in which the labels have always been computed. Every operand is a
// whole number well inside a float's exact range, so they never change a result.

float time_attack_total(const DigitBarCounter& row)
{
    return row.term(4) + (row.term(3) + (row.term(2) + (row.term(0) + row.term(1))));
}

float stopwatch_total(const DigitBarCounter& row)
{
    // The ticks, term(0), are left out, and their weight is 0 as well. Minutes at 2, tens of
    // seconds at 30 and seconds at 5 give 120 + (30 + 5) = 155.
    return row.term(3) + (row.term(2) + row.term(1));
}

float count_attack_total(const DigitBarCounter& row)
{
    return row.term(2) + (row.term(1) + row.term(0));
}

} // namespace

DigitBarCounter time_attack_row(platform::ProgressBar& ones, platform::ProgressBar& tens,
                                platform::ProgressBar& hundreds, platform::ProgressBar& thousands,
                                platform::ProgressBar& ten_thousands)
{
    return DigitBarCounter({ DigitBar(ones, place(1)), DigitBar(tens, place(10)),
                             DigitBar(hundreds, place(100)), DigitBar(thousands, place(1000)),
                             DigitBar(ten_thousands, untested_top(10000)) },
                           ResetOrder::LowestFirst, time_attack_total);
}

DigitBarCounter stopwatch_row(platform::ProgressBar& ticks, platform::ProgressBar& seconds,
                              platform::ProgressBar& tens_of_seconds, platform::ProgressBar& minutes)
{
    // Ten ticks carry into one second. The tens place holds 0, 10 and so on up to 50 and carries
    // at 60, so its weight is 1 and not 10. The minutes have a limit although they are the top
    // place, so top_reached() turns true at 10.
    return DigitBarCounter({ DigitBar(ticks, place(0)), DigitBar(seconds, place(1)),
                             DigitBar(tens_of_seconds,
                                      { .step = 10, .limit = 60, .max = 60, .weight = 1 }),
                             DigitBar(minutes, place(60)) },
                           ResetOrder::HighestFirst, stopwatch_total);
}

DigitBarCounter count_attack_row(platform::ProgressBar& ones, platform::ProgressBar& tens,
                                 platform::ProgressBar& hundreds)
{
    return DigitBarCounter({ DigitBar(ones, place(1)), DigitBar(tens, place(10)),
                             DigitBar(hundreds, untested_top(100)) },
                           ResetOrder::HighestFirst, count_attack_total);
}

} // namespace tappaloo::counters
