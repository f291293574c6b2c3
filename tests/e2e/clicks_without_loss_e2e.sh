#!/usr/bin/env bash
# 10000 clicks sent by a real X client (XTest) as fast as the X server takes them, into a time
# attack with the target 10000: after 9999 the four lower bars of the counter all show 9 and
# no record is up, and the 10000th brings the record. A click lost, or a double click counted
# once, leaves a bar below 9; one counted twice brings the record too early.
#
# The display has no window manager: a window manager's click-to-focus grab makes the server
# hold every press until the manager lets it through, and under fast clicks it lets many of
# them go nowhere (a bare Xlib window loses them alike), which is not the program's doing.
#
#   clicks_without_loss_e2e.sh PATH/TO/tappaloo OUTPUT_DIR PATH/TO/xtest_click
set -u
source "$(dirname "$0")/tappaloo_lib.sh"
e2e_begin "$@"
clicker=$3

# Rows through the middles of the counter's bars, in twips.
ten_thousands_row=787
rows=(1027 1387 1747 2107) # thousands, hundreds, tens, ones
clicks=10000

E2E_NO_WINDOW_MANAGER=1
e2e_start_display
e2e_open_main_window

# End picks the target list's last entry, 10000.
e2e_set_time_target End
e2e_screenshot "$E2E_WORK/ready.png"
[ -z "$(e2e_message_box)" ] || test_fail "a message came up at the toggle: no target was chosen"

x=$((E2E_MAIN_X + ${time_click[0]}))
y=$((E2E_MAIN_Y + ${time_click[1]}))
sent=$("$clicker" "$x" "$y" $((clicks - 1))) || test_fail "the clicker failed"
test_log "$sent"
shot="$E2E_WORK/at_$((clicks - 1)).png"
e2e_settled_shot "$shot"
fill=$(e2e_colour_at "$shot" $((digit_left + 120)) "${rows[3]}")
empty=$(e2e_colour_at "$shot" $((digit_left + 120)) $ten_thousands_row)
[ "$fill" != "$empty" ] || test_fail "the ones bar shows no fill"
[ -z "$(e2e_message_box)" ] || test_fail "the record came up before the ${clicks}th click: a click was counted twice"
[ "$(e2e_digit_px "$shot" "$fill" $ten_thousands_row)" -eq 0 ] || test_fail "the ten-thousands bar is not empty"
for row in "${rows[@]}"; do
  px=$(e2e_digit_px "$shot" "$fill" "$row")
  e2e_nine_of_ten "$px" || test_fail "after $((clicks - 1)) clicks a bar shows ${px}px, not 9 of 10: clicks were lost"
done

"$clicker" "$x" "$y" 1 >/dev/null || test_fail "the clicker failed"
e2e_wait_message_box >/dev/null || test_fail "no record after the ${clicks}th click"
e2e_screenshot "$E2E_WORK/record.png"
test_log "passed: $clicks of $clicks clicks counted; screenshots in $E2E_WORK"
