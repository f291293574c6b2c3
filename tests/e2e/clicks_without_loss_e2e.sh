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
app=$1
out=$2
clicker=$3
mkdir -p "$out"
E2E_WORK=$out
source "$(dirname "$0")/e2e_lib.sh"

# Places on page 0, in twips from the client area's top-left corner.
combo6=(5587 3390)        # the target list
toggle=(5227 3847)        # Command7
click_button=(1447 3727)  # Command6
# The counter's bars start 960 twips in and are 2415 wide; rows through their middles.
digit_left=960
ten_thousands_row=787
rows=(1027 1387 1747 2107) # thousands, hundreds, tens, ones
clicks=10000

bare_display() {
  local fifo="$E2E_WORK/displayfd" display=""
  e2e_need Xvfb xdotool xwininfo import convert compare
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$E2E_WORK/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  read -r -t 20 display <"$fifo" || e2e_fail "Xvfb did not start: $(cat "$E2E_WORK/xvfb.log")"
  rm -f "$fifo"
  export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
  e2e_log "display $DISPLAY, no window manager"
}

bare_display
e2e_start_app "$app"
win=$(e2e_wait_window "$E2E_APP_PID" "Tappaloo!  - Version 1.10") || e2e_fail "the main window did not open"
e2e_wait_drawn "$win" || e2e_fail "the main window was not drawn"
read -r cx cy _ _ < <(e2e_client_geometry "$win")

colour_at() {
  convert "$1" -crop "1x1+$((cx + $2 / 15))+$((cy + $3 / 15))" +repage -depth 8 txt:- | awk 'NR == 2 { print $3 }'
}
digit_px() {
  convert "$1" -crop "$((2415 / 15))x1+$((cx + digit_left / 15))+$((cy + $3 / 15))" +repage -depth 8 txt:- \
    | grep -ci " $2 "
}
nine_of_ten() { [ "$1" -ge 130 ] && [ "$1" -le 155 ]; }
record_window() {
  xdotool search --all --onlyvisible --pid "$E2E_APP_PID" --name '^Tappaloo$' 2>/dev/null | head -n 1
}
# A screenshot once the program has handled every click: the counter stays the same while the
# stopwatch's total, repainted every 600 ms, changes between two pictures.
counter_crop() { e2e_crop "$1" $((cx + 120 / 15)) $((cy + 480 / 15)) $((3375 / 15)) $((2415 / 15)) "$2"; }
total_crop() { e2e_crop "$1" $((cx + 4440 / 15)) $((cy + 2520 / 15)) $((1335 / 15)) $((255 / 15)) "$2"; }
settled_shot() {
  local shot=$1 last="$E2E_WORK/settle_last.png" now="$E2E_WORK/settle_now.png" w="$E2E_WORK"
  e2e_screenshot "$last"
  for _ in $(seq 40); do
    sleep 0.7
    e2e_screenshot "$now"
    counter_crop "$last" "$w/counter_a.png"
    counter_crop "$now" "$w/counter_b.png"
    total_crop "$last" "$w/total_a.png"
    total_crop "$now" "$w/total_b.png"
    if [ "$(e2e_differing_pixels "$w/counter_a.png" "$w/counter_b.png")" = 0 ] \
       && [ "$(e2e_differing_pixels "$w/total_a.png" "$w/total_b.png")" != 0 ]; then
      mv "$now" "$shot"
      return 0
    fi
    mv "$now" "$last"
  done
  e2e_fail "the counter did not settle"
}

# The target list opens at a click; End picks its last entry, 10000, and Return takes it.
e2e_click_twips "$win" "${combo6[@]}"
sleep 0.5
xdotool key End Return
sleep 0.3
e2e_click_twips "$win" "${toggle[@]}"
sleep 0.5
e2e_screenshot "$out/ready.png"
[ -z "$(record_window)" ] || e2e_fail "a message came up at the toggle: no target was chosen"

x=$((cx + ${click_button[0]} / 15))
y=$((cy + ${click_button[1]} / 15))
sent=$("$clicker" "$x" "$y" $((clicks - 1))) || e2e_fail "the clicker failed"
e2e_log "$sent"
settled_shot "$out/at_$((clicks - 1)).png"
fill=$(colour_at "$out/at_$((clicks - 1)).png" $((digit_left + 120)) "${rows[3]}")
empty=$(colour_at "$out/at_$((clicks - 1)).png" $((digit_left + 120)) $ten_thousands_row)
[ "$fill" != "$empty" ] || e2e_fail "the ones bar shows no fill"
[ -z "$(record_window)" ] || e2e_fail "the record came up before the ${clicks}th click: a click was counted twice"
[ "$(digit_px "$out/at_$((clicks - 1)).png" "$fill" $ten_thousands_row)" -eq 0 ] || e2e_fail "the ten-thousands bar is not empty"
for row in "${rows[@]}"; do
  px=$(digit_px "$out/at_$((clicks - 1)).png" "$fill" "$row")
  nine_of_ten "$px" || e2e_fail "after $((clicks - 1)) clicks a bar shows ${px}px, not 9 of 10: clicks were lost"
done

"$clicker" "$x" "$y" 1 >/dev/null || e2e_fail "the clicker failed"
box=""
for _ in $(seq 100); do
  box=$(record_window)
  [ -n "$box" ] && break
  sleep 0.05
done
[ -n "$box" ] || e2e_fail "no record after the ${clicks}th click"
e2e_screenshot "$out/record.png"
e2e_log "passed: $clicks of $clicks clicks counted; screenshots in $out"
