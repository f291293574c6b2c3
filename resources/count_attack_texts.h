#pragma once

// The texts that only page 1, the count attack, shows, in UTF-8. Every blank is meant.

#include <array>
#include <string_view>

namespace tappaloo::texts::count_attack {

inline constexpr std::string_view gauge_box = "Time Gage";
inline constexpr std::string_view click_count_frame = "C L I C K 回数";
inline constexpr std::string_view total_at_rest = "クリック総回数";
inline constexpr std::string_view setting_frame = "増加条件設定";
inline constexpr std::string_view amplification_label = "増幅値：";

// The entries of the amplification field, in the order the list offers them.
inline constexpr std::array<std::string_view, 9> amplification_entries {
    "10",
    "20",
    "30",
    "50",
    "70",
    "100",
    "120",
    "150",
    "200",
};

inline constexpr std::string_view missing_amplification = "ゲージの増分値を設定してください。";

// The record message is texts::record_prefix, the click total, then this.
inline constexpr std::string_view record_suffix = "回 です。";

} // namespace tappaloo::texts::count_attack
