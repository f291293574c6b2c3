#!/usr/bin/env bash
# A time attack with the target 1000, clicked by a real X client as fast as the X server takes
# the clicks: after 999 clicks the counter shows 9, 9, 9 with no record, and the 1000th click
# brings up the record message with the thousands bar at 1 and the lower bars empty. A click
# lost or counted twice would show other bars, or no record, or one too early.
#
#   time_attack_e2e.sh PATH/TO/tappaloo OUTPUT_DIR PATH/TO/xtest_click
#
# The screenshots stay in OUTPUT_DIR: ready.png, at_999.png, record.png and reset.png.
set -u
source "$(dirname "$0")/tappaloo_lib.sh"
e2e_begin "$@"
clicker=$3

# Rows through the middles of the click counter's bars, in twips.
thousands_row=1027
hundreds_row=1387
tens_row=1747
ones_row=2107
target_row=13 # "1000" in the list

# The four lower bars of a screenshot, in pixels of the fill colour.
bars() {
  local shot=$1 colour=$2
  echo "$(e2e_digit_px "$shot" "$colour" $thousands_row) $(e2e_digit_px "$shot" "$colour" $hundreds_row)" \
       "$(e2e_digit_px "$shot" "$colour" $tens_row) $(e2e_digit_px "$shot" "$colour" $ones_row)"
}
# A bar at 1 of 10, in pixels of its 161.
one_of_ten() { [ "$1" -ge 8 ] && [ "$1" -le 24 ]; }

# Every click is counted, so no window manager may grab the pointer at a press.
E2E_NO_WINDOW_MANAGER=1
e2e_start_display
e2e_open_main_window

# The keyboard walks the target list to the entry.
e2e_set_time_target Home $(printf 'Down %.0s' $(seq $target_row))
e2e_screenshot "$E2E_WORK/ready.png"
[ -z "$(e2e_message_box)" ] || test_fail "a message came up at the toggle: no target was chosen"

x=$((E2E_MAIN_X + ${time_click[0]}))
y=$((E2E_MAIN_Y + ${time_click[1]}))
sent=$("$clicker" "$x" "$y" 999) || test_fail "the clicker failed"
test_log "$sent"

# The ones bar shows 9 of 10 now, the thousands bar is empty: their colours tell fill from
# background.
e2e_settled_shot "$E2E_WORK/at_999.png"
fill=$(e2e_colour_at "$E2E_WORK/at_999.png" $((digit_left + 120)) $ones_row)
empty=$(e2e_colour_at "$E2E_WORK/at_999.png" $((digit_left + 120)) $thousands_row)
[ "$fill" != "$empty" ] || test_fail "the ones bar shows no fill after 999 clicks"
read -r thousands hundreds tens ones < <(bars "$E2E_WORK/at_999.png" "$fill")
test_log "after 999 clicks: thousands ${thousands}px, hundreds ${hundreds}px, tens ${tens}px, ones ${ones}px"
[ -z "$(e2e_message_box)" ] || test_fail "the record came up before the 1000th click"
[ "$thousands" -eq 0 ] || test_fail "the thousands bar is not empty after 999 clicks"
e2e_nine_of_ten "$hundreds" && e2e_nine_of_ten "$tens" && e2e_nine_of_ten "$ones" \
  || test_fail "after 999 clicks the bars are not at 9, 9, 9"

sent=$("$clicker" "$x" "$y" 1) || test_fail "the clicker failed"
test_log "$sent"
box=$(e2e_wait_message_box) || test_fail "no record message after the 1000th click"
sleep 0.3
e2e_screenshot "$E2E_WORK/record.png"
read -r thousands hundreds tens ones < <(bars "$E2E_WORK/record.png" "$fill")
test_log "after 1000 clicks: thousands ${thousands}px, hundreds ${hundreds}px, tens ${tens}px, ones ${ones}px"
one_of_ten "$thousands" || test_fail "the thousands bar is not at 1 after 1000 clicks"
[ "$hundreds" -eq 0 ] && [ "$tens" -eq 0 ] && [ "$ones" -eq 0 ] \
  || test_fail "after 1000 clicks the lower bars are not empty"

# The finish compares the remaining count's text with "0": the record shows that it got there.
e2e_box_keys_count
e2e_key "$box" Return
e2e_wait_gone "$box" || test_fail "the record message did not close"
e2e_click_px "$E2E_MAIN" "${time_click[@]}"
sleep 0.3
[ -z "$(e2e_message_box)" ] || test_fail "a click after the finish brought up a message"
e2e_click_px "$E2E_MAIN" "${time_reset[@]}"
sleep 0.5
e2e_screenshot "$E2E_WORK/reset.png"
[ "$(bars "$E2E_WORK/reset.png" "$fill")" = "0 0 0 0" ] || test_fail "after RESET the bars are not empty"
kill -0 "$E2E_APP_PID" 2>/dev/null || test_fail "the program ended"
test_log "passed; screenshots in $E2E_WORK"
