#pragma once

// The three rows of the game: the time-attack click counter, the stopwatch and the
// count-attack click counter. Each factory takes the row's bars lowest place first and gives
// them their ranges.

#include "counters/digit_bar_counter.h"

namespace tappaloo::counters {

// pgb_One2, pgb_Ten2, pgb_Hand2, pgb_Sen2, pgb_Mil2: five places, the top one never tested.
// Reset lowest first.
DigitBarCounter time_attack_row(platform::ProgressBar& ones, platform::ProgressBar& tens,
                                platform::ProgressBar& hundreds, platform::ProgressBar& thousands,
                                platform::ProgressBar& ten_thousands);

// pgb_None2, pgb_None, pgb_Sec, pgb_Min: ticks (weight 0: shown, never totalled), seconds, tens
// of seconds in steps of 10 up to 60, minutes. The minutes are tested at 10 for the overflow.
// Reset highest first; the total is in stopwatch seconds.
DigitBarCounter stopwatch_row(platform::ProgressBar& ticks, platform::ProgressBar& seconds,
                              platform::ProgressBar& tens_of_seconds, platform::ProgressBar& minutes);

// pgb_One, pgb_Ten, pgb_Hand: three places, the top one never tested. Reset highest first.
DigitBarCounter count_attack_row(platform::ProgressBar& ones, platform::ProgressBar& tens,
                                 platform::ProgressBar& hundreds);

} // namespace tappaloo::counters
