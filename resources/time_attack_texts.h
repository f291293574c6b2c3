#pragma once

// The texts of page 0, the time attack with its stopwatch, in UTF-8. The texts it shares with
// other pages are in texts.h.

#include <array>
#include <string_view>

namespace tappaloo::texts::time_attack {

inline constexpr std::string_view click_count_frame = " C L I C K 回 数"; // one leading blank
inline constexpr std::string_view ten_thousands_place = "万の位：";
inline constexpr std::string_view thousands_place = "千の位：";
inline constexpr std::string_view remaining_label = "残り回数：";
inline constexpr std::string_view remaining_at_rest = "残り回数";

inline constexpr std::string_view minutes_unit = "Min.";
inline constexpr std::string_view seconds_unit = "Sec.";
inline constexpr std::string_view total_time_at_rest = "Total Time";
// What a screen reader says after "Sec." for the stopwatch's bar of tenths of a second, which
// has no label of its own (the seconds' ones read as texts::ones_place).
inline constexpr std::string_view seconds_tenths_place = "十分の一の位";

inline constexpr std::string_view settings_frame = "総クリック回数設定";
inline constexpr std::string_view set_value_label = "設定値：";

// The targets offered, in the list's order.
inline constexpr std::array<std::string_view, 18> targets = {
    "10",
    "20",
    "30",
    "50",
    "75",
    "100",
    "120",
    "150",
    "180",
    "200",
    "250",
    "300",
    "500",
    "1000",
    "2000",
    "5000",
    "8000",
    "10000",
};

inline constexpr std::string_view missing_target = "増加条件の値を設定してください。";
// The record message is record_prefix, the total-time label's text and this, with no blank
// before "Sec.".
inline constexpr std::string_view record_suffix = "Sec. です。";
inline constexpr std::string_view stopwatch_overflow = "測定不能！！";

} // namespace tappaloo::texts::time_attack
