#pragma once

// The texts that more than one window or page shows, in UTF-8. A page's or window's own texts
// are in the texts file named after it. Every blank is meant: "設 定 完 了 ！" has ASCII blanks
// and ends in a full-width exclamation mark; "C L I C K !" ends in the ASCII one.

#include <string_view>

namespace tappaloo::texts {

// The settings toggle's caption is its state.
inline constexpr std::string_view toggle_open = "設 定 完 了 ！";
inline constexpr std::string_view toggle_locked = "再 設 定 ！";

inline constexpr std::string_view click_button = "C L I C K !";
inline constexpr std::string_view stop_button = "S T O P !";
inline constexpr std::string_view reset_button = "R E S E T !";
inline constexpr std::string_view explanation_button = "説 明";

inline constexpr std::string_view time_gauge_frame = "タイムゲージ";
inline constexpr std::string_view hundreds_place = "百の位：";
inline constexpr std::string_view tens_place = "十の位：";
inline constexpr std::string_view ones_place = "一の位：";
inline constexpr std::string_view total_label = "合 計　："; // an ideographic blank before the colon

// Every record message begins so, ending in one blank.
inline constexpr std::string_view record_prefix = "あなたの記録は ";

// The face that some labels ask for; the Qt back end finds a metric-compatible stand-in.
inline constexpr std::string_view ms_pgothic = "ＭＳ Ｐゴシック";

// The main window.
inline constexpr std::string_view main_caption = "Tappaloo!  - Version 1.10"; // two blanks
inline constexpr std::string_view tab_time_attack = "タイムアタック";
inline constexpr std::string_view tab_count_attack = "カウントアタック";
// What a screen reader names the tab row with; it is not drawn.
inline constexpr std::string_view tab_row_spoken = "測定";
inline constexpr std::string_view version_button = "バージョン情報";
inline constexpr std::string_view close_button = "終 了";

} // namespace tappaloo::texts
