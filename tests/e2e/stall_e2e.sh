#!/usr/bin/env bash
# The real program stopped (SIGSTOP) while the player clicks on, and let go on (SIGCONT): the
# clicks made during the stop and the ticks that fell due meanwhile are taken in the order they
# happened, so the record is the one the clicks' own times give.
#
#   stall_e2e.sh PATH/TO/tappaloo OUTPUT_DIR PATH/TO/stall_clicker count|time
#
# count: amplification value 50 (120 ticks of 50 ms fill the gauge), clicks at 20 a second,
#   the program stopped from 5.0 s to 7.0 s after the first click, across the gauge's end. The
#   record counts the clicks made up to the gauge's end, 6000 ms after the first.
# time: target 30, clicks at 10 a second (the last at 2.9 s), stopped from 1.0 s to 3.5 s,
#   across the last click. The stopwatch counts the 60 ms ticks due before the last click.
#
# The clicks' times are the clicker's: the X server stamps a click between the moments just
# before it was sent and just after the server had taken it. The timer starts when the first
# click is handled, which an idle program does within a tick of it being made: so the gauge's
# end, or the stopwatch's ticks, may lie up to one tick later than the first click's time says,
# and the record may be one click (count) or one tick (time) from the earliest reading.
# Screenshots stay in OUTPUT_DIR: ready.png, message.png (the record message up) and
# record.png (the page once it is closed).
set -u
source "$(dirname "$0")/tappaloo_lib.sh"
e2e_begin "$@"
clicker=$3
case=${4:?"count or time"}

# The stopwatch's bars stand in Frame6 (3600, 480) of page 0: pgb_None (seconds) and pgb_None2
# (ticks) start 120 twips in, rows through their middles. The count attack's counter uses the
# rows of its three digit bars.
stopwatch_left=3720
seconds_row=1987
ticks_row=2227
hundreds_row=1747
tens_row=2347
ones_row=2947

# A digit bar's value, from the pixels of its fill on a row (of 161 for 10).
bar_value() { echo $((($1 * 10 + 80) / 161)); }

# Clicks are lost to no window manager's grab.
E2E_NO_WINDOW_MANAGER=1
e2e_start_display
e2e_open_main_window

case "$case" in
  count)
    e2e_click_px "$E2E_MAIN" "${count_tab[@]}"
    sleep 0.5
    e2e_click_px "$E2E_MAIN" "${count_value[@]}"
    xdotool type --delay 50 50
    sleep 0.2
    e2e_click_px "$E2E_MAIN" "${count_toggle[@]}"
    click=("${count_click[@]}") count=140 rate=20 stop=5000 cont=7000 ;;
  time)
    e2e_set_time_target Home Down Down # "30"
    click=("${time_click[@]}") count=30 rate=10 stop=1000 cont=3500 ;;
  *) test_fail "no case $case" ;;
esac
sleep 0.5
e2e_screenshot "$E2E_WORK/ready.png"
[ -z "$(e2e_message_box)" ] || test_fail "a message came up at the toggle"

x=$((E2E_MAIN_X + ${click[0]}))
y=$((E2E_MAIN_Y + ${click[1]}))
"$clicker" "$E2E_APP_PID" "$x" "$y" $count $rate $stop $cont >"$E2E_WORK/clicks.txt" \
  || test_fail "the clicker failed: $(cat "$E2E_WORK/clicks.txt")"
test_log "$(awk '$1 == "server_clock" { printf "server clock %d ms after the monotonic reading before, %d ms before the one after; ", $3 - $2, $4 - $3 }' "$E2E_WORK/clicks.txt")"
box=$(e2e_wait_message_box 20) || test_fail "no record message"
sleep 0.3
e2e_screenshot "$E2E_WORK/message.png"
# The box stands over the bars; closing it changes nothing on the page.
e2e_box_keys_count
e2e_key "$box" Return
e2e_wait_gone "$box" || test_fail "the record message did not close"
sleep 0.3
e2e_screenshot "$E2E_WORK/record.png"

if [ "$case" = count ]; then
  fill=$(e2e_colour_at "$E2E_WORK/record.png" $((digit_left + 75)) $hundreds_row)
  empty=$(e2e_colour_at "$E2E_WORK/ready.png" $((digit_left + 75)) $hundreds_row)
  [ "$fill" != "$empty" ] || test_fail "the hundreds bar shows no fill at the record"
  record=$((100 * $(bar_value "$(e2e_digit_px "$E2E_WORK/record.png" "$fill" $hundreds_row)") \
    + 10 * $(bar_value "$(e2e_digit_px "$E2E_WORK/record.png" "$fill" $tens_row)") \
    + $(bar_value "$(e2e_digit_px "$E2E_WORK/record.png" "$fill" $ones_row)")))
  # Clicks surely made by the earliest end, and those perhaps made before the latest. The
  # clicker reads whole milliseconds: a click read in the earliest end's own millisecond may
  # have been made after it, so it counts only towards the latest.
  read -r low high < <(awk '$1 == "click" { b[$2] = $3; a[$2] = $4; n = $2 }
    END { for (i = 1; i <= n; i++) { if (a[i] < b[1] + 6000) low++; if (b[i] < a[1] + 6000 + 50) high++ }
          print low + 0, high + 0 }' "$E2E_WORK/clicks.txt")
  test_log "count attack: record ${record}回, the clicks' times give $low to $high"
else
  digit_left=$stopwatch_left
  fill=$(e2e_colour_at "$E2E_WORK/record.png" $((digit_left + 75)) $seconds_row)
  empty=$(e2e_colour_at "$E2E_WORK/ready.png" $((digit_left + 75)) $seconds_row)
  [ "$fill" != "$empty" ] || test_fail "the stopwatch's seconds bar shows no fill at the record"
  record=$((10 * $(bar_value "$(e2e_digit_px "$E2E_WORK/record.png" "$fill" $seconds_row)") \
    + $(bar_value "$(e2e_digit_px "$E2E_WORK/record.png" "$fill" $ticks_row)")))
  # The ticks due before the last click: from the first click's time, and from a tick later.
  read -r low high < <(awk '$1 == "click" { b[$2] = $3; a[$2] = $4; n = $2 }
    END { for (k = 1; b[1] + 60 * k < a[n]; k++) high++
          for (k = 1; a[1] + 60 + 60 * k < b[n]; k++) low++
          print low + 0, high + 0 }' "$E2E_WORK/clicks.txt")
  test_log "time attack: the stopwatch counted $record ticks (record $((record / 10))Sec.), the clicks' times give $low to $high"
fi
[ "$record" -ge "$low" ] && [ "$record" -le "$high" ] \
  || test_fail "the record is $record, the clicks' own times give $low to $high"
kill -0 "$E2E_APP_PID" 2>/dev/null || test_fail "the program ended"
test_log "passed; screenshots in $E2E_WORK"
