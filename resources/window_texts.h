#pragma once

// The texts of the explanation window and the version window, in UTF-8. A text that both panels
// of the explanation window show is kept once, under `exp`.

#include "resources/texts.h"

#include <string_view>

namespace tappaloo::texts {

namespace exp {

inline constexpr std::string_view caption = "誰にでも簡単に測定できる簡単な説明(^^;";

inline constexpr std::string_view time_panel = "タイムアタック説明";
inline constexpr std::string_view count_panel = "カウントアタック説明";

// Both panels.
inline constexpr std::string_view how_to_measure = "測定方法：";
inline constexpr std::string_view step_press_toggle = "２．「設定完了」ボタンを押してください。";
inline constexpr std::string_view step_hit_click = "３．後は「CLICK」ボタンを連打するだけです。";
inline constexpr std::string_view stop_ends = "測定中に「STOP」ボタンを押すと、測定を終了します。";
inline constexpr std::string_view reset_restarts = "「RESET」ボタンを押すと、測定のやり直しができます。";

// The time-attack panel.
inline constexpr std::string_view time_measures = "指定した回数を、何秒間でクリックし終えるかを測定します。";
inline constexpr std::string_view time_step_set = "１．「総クリック回数」を設定します。";
// "最下にに" with the doubled particle is the window's own wording, kept as it is.
inline constexpr std::string_view time_total_shown = "タイムゲージの最下にに、要した時間の合計が表示されます。";
inline constexpr std::string_view time_set_again = "クリックし始める前なら、「総クリック回数」を再設定できます。";

// The count-attack panel.
inline constexpr std::string_view count_measures = "指定した時間内に、何回クリックしたかを測定します。";
inline constexpr std::string_view count_step_set = "１．「増幅値」を設定します。";
inline constexpr std::string_view count_total_shown = "クリック回数の最下にに、要した時間の合計が表示されます。";
inline constexpr std::string_view count_set_again = "クリックし始める前なら、「増幅値」を再設定できます。";

// The footer under both panels.
inline constexpr std::string_view keyboard_is_cheating = "キーボードを使うのは邪道です。（＾＾；";
inline constexpr std::string_view no_responsibility = "作者は、マウスが壊れるなどの障害、事故に対して一切責任を負いません！！";

inline constexpr std::string_view close_button = "C L O S E";

} // namespace exp

namespace ver {

// The version window's caption is the Version button's.
inline constexpr std::string_view caption = version_button;

inline constexpr std::string_view product = "Tappaloo Version 1.10";
inline constexpr std::string_view ok_button = "OK";
inline constexpr std::string_view postal_mark = "〒";
inline constexpr std::string_view mail_caption = "Mail Address:";
inline constexpr std::string_view at_mark = "＠"; // full width
inline constexpr std::string_view homepage_caption = "HomePage Address:";

// The window leaves these four to us: they name the project, never a person, and each fits its
// bordered box in the window font.
inline constexpr std::string_view rights = "© Tappaloo";
inline constexpr std::string_view author = "by Tappaloo";
// The addresses lie on the domain reserved for examples, so they can never reach a stranger.
inline constexpr std::string_view mail_address = "tappaloo@example.org";
inline constexpr std::string_view homepage_address = "https://example.org/tappaloo/";

} // namespace ver

} // namespace tappaloo::texts
