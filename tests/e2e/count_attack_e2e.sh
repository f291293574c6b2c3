#!/usr/bin/env bash
# A count attack with the amplification value 200, played by real X clicks on the real program:
# the gauge bar grows tick by tick across the box, fills it after about six seconds, and the
# record message comes up over the page; RESET then empties the gauge.
#
#   count_attack_e2e.sh PATH/TO/tappaloo [OUTPUT_DIR]
#
# The screenshots stay in OUTPUT_DIR: ready.png, early.png, mid.png (the gauge part-way),
# record.png (the record message open) and reset.png.
set -u
source "$(dirname "$0")/tappaloo_lib.sh"
e2e_begin "$@"

# A row through the middle of the gauge bar, which starts 263 twips in and 927 down.
bar_left=263
bar_row=927
# Rows through the middle of the three digit bars, in twips.
hundreds_row=1747
tens_row=2347
ones_row=2947
full_bar_px=$(((5950 + 7) / 15))

now_ms() { echo $(($(date +%s%N) / 1000000)); }

e2e_start_display
e2e_open_main_window

# How many pixels of the bar's colour lie on the gauge row of a screenshot.
bar_px() {
  local shot=$1 colour=$2
  convert "$shot" -crop "420x1+$((E2E_MAIN_X + bar_left / 15 - 2))+$((E2E_MAIN_Y + bar_row / 15))" +repage \
    -depth 8 txt:- | grep -ci " $colour "
}

e2e_click_px "$E2E_MAIN" "${count_tab[@]}"
sleep 0.5
e2e_click_px "$E2E_MAIN" "${count_value[@]}"
xdotool type --delay 50 200
sleep 0.2
e2e_click_px "$E2E_MAIN" "${count_toggle[@]}"
sleep 0.5
e2e_screenshot "$E2E_WORK/ready.png"
[ -z "$(e2e_message_box)" ] || test_fail "a message came up at the toggle: \"200\" was refused"

# Twenty clicks, the first of which starts the gauge at 200 ms a tick; all of them land well
# before the gauge's end, so the record is 20.
xdotool mousemove --window "$E2E_MAIN" ${count_click[0]} ${count_click[1]}
started=$(now_ms)
xdotool click --repeat 20 --delay 100 1
e2e_screenshot "$E2E_WORK/early.png"
sleep 1
mid_from=$(($(now_ms) - started))
e2e_screenshot "$E2E_WORK/mid.png"
mid_to=$(($(now_ms) - started))

box=$(e2e_wait_message_box 8)
ended_at=$(($(now_ms) - started))
[ -n "$box" ] || test_fail "no record message within $ended_at ms"
sleep 0.3
e2e_screenshot "$E2E_WORK/record.png"

bar=$(e2e_colour_at "$E2E_WORK/record.png" 400 $bar_row)
background=$(e2e_colour_at "$E2E_WORK/ready.png" 400 $bar_row)
[ "$bar" != "$background" ] || test_fail "the full gauge shows no bar: $bar"
ready_px=$(bar_px "$E2E_WORK/ready.png" "$bar")
early_px=$(bar_px "$E2E_WORK/early.png" "$bar")
mid_px=$(bar_px "$E2E_WORK/mid.png" "$bar")
full_px=$(bar_px "$E2E_WORK/record.png" "$bar")
test_log "bar $bar: ${ready_px}px ready, ${early_px}px early, ${mid_px}px at ${mid_from}-${mid_to}ms, ${full_px}px at the end (${ended_at}ms)"

[ "$ready_px" -le 1 ] || test_fail "the bar is ${ready_px}px wide before the first click"
[ "$early_px" -gt "$ready_px" ] || test_fail "the bar did not grow during the clicks"
[ "$mid_px" -gt "$early_px" ] || test_fail "the bar did not grow between the two mid-run screenshots"
[ "$mid_px" -lt "$full_px" ] || test_fail "the bar was full mid-run"
# Ticks keep time: while the screenshot was taken the bar held 15 twips and 200 for every tick
# passed; a tick either way is allowed for the moments of the clock readings.
low_px=$(((15 + 200 * (mid_from / 200 - 1)) / 15))
high_px=$(((15 + 200 * (mid_to / 200 + 1)) / 15))
[ "$mid_px" -ge "$low_px" ] && [ "$mid_px" -le "$high_px" ] \
  || test_fail "mid-run the bar is ${mid_px}px, ${low_px}px to ${high_px}px expected"
[ $((full_px - full_bar_px)) -le 1 ] && [ $((full_bar_px - full_px)) -le 1 ] \
  || test_fail "the full bar is ${full_px}px, ${full_bar_px}px (5950 twips) expected"
[ "$ended_at" -ge 5800 ] || test_fail "the gauge filled after only $ended_at ms"

# Twenty clicks counted: the tens bar at 2 of 10, the other two empty. The record message
# quotes the same total.
fill=$(e2e_colour_at "$E2E_WORK/mid.png" $((digit_left + 120)) $tens_row)
empty=$(e2e_colour_at "$E2E_WORK/mid.png" $((digit_left + 120)) $ones_row)
[ "$fill" != "$empty" ] || test_fail "the tens bar shows no fill after 20 clicks"
tens_px=$(e2e_digit_px "$E2E_WORK/mid.png" "$fill" $tens_row)
ones_px=$(e2e_digit_px "$E2E_WORK/mid.png" "$fill" $ones_row)
hundreds_px=$(e2e_digit_px "$E2E_WORK/mid.png" "$fill" $hundreds_row)
test_log "digit bars after 20 clicks: hundreds ${hundreds_px}px, tens ${tens_px}px, ones ${ones_px}px"
[ "$ones_px" -eq 0 ] && [ "$hundreds_px" -eq 0 ] || test_fail "the ones or hundreds bar is not empty"
[ "$tens_px" -ge 16 ] && [ "$tens_px" -le 48 ] || test_fail "the tens bar is not at 2 of 10"

# The message's OK button takes Enter (once the box has been up half a second); then the page
# can be reset.
e2e_box_keys_count
e2e_key "$box" Return
e2e_wait_gone "$box" || test_fail "the record message did not close"
e2e_click_px "$E2E_MAIN" "${count_reset[@]}"
sleep 0.5
e2e_screenshot "$E2E_WORK/reset.png"
reset_px=$(bar_px "$E2E_WORK/reset.png" "$bar")
[ "$reset_px" -eq 0 ] || test_fail "after RESET the bar is still ${reset_px}px wide"
kill -0 "$E2E_APP_PID" 2>/dev/null || test_fail "the program ended"
test_log "passed; screenshots in $E2E_WORK"
