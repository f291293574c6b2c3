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
app=$1
out=$2
clicker=$3
mkdir -p "$out"
E2E_WORK=$out
source "$(dirname "$0")/e2e_lib.sh"

# Places on page 0, in twips from the client area's top-left corner (the tab control is there).
combo6=(5587 3390)        # the target list
toggle=(5227 3847)        # Command7
click_button=(1447 3727)  # Command6
reset_button=(3427 3667)  # Command5
# The click counter's bars start 960 twips in and are 2415 wide; rows through their middles.
digit_left=960
thousands_row=1027
hundreds_row=1387
tens_row=1747
ones_row=2107
target_row=13 # "1000" in the list

# Every click is counted, so no window manager may grab the pointer at a press.
E2E_NO_WINDOW_MANAGER=1
e2e_start_display
e2e_start_app "$app"
win=$(e2e_wait_window "$E2E_APP_PID" "Tappaloo!  - Version 1.10") || e2e_fail "the main window did not open"
read -r cx cy _ _ < <(e2e_client_geometry "$win")

# The colour of one pixel of a screenshot, at client coordinates in twips.
colour_at() {
  convert "$1" -crop "1x1+$((cx + $2 / 15))+$((cy + $3 / 15))" +repage -depth 8 txt:- \
    | awk 'NR == 2 { print $3 }'
}
# How many pixels of the fill colour lie on a row through a digit bar.
digit_px() {
  local shot=$1 colour=$2 row=$3
  convert "$shot" -crop "$((2415 / 15))x1+$((cx + digit_left / 15))+$((cy + row / 15))" +repage -depth 8 txt:- \
    | grep -ci " $colour "
}
bars() {
  local shot=$1 colour=$2
  echo "$(digit_px "$shot" "$colour" $thousands_row) $(digit_px "$shot" "$colour" $hundreds_row)" \
       "$(digit_px "$shot" "$colour" $tens_row) $(digit_px "$shot" "$colour" $ones_row)"
}
# A bar at 9 of 10 and one at 1 of 10, in pixels of its 161.
nine_of_ten() { [ "$1" -ge 130 ] && [ "$1" -le 155 ]; }
one_of_ten() { [ "$1" -ge 8 ] && [ "$1" -le 24 ]; }
record_window() {
  xdotool search --all --onlyvisible --pid "$E2E_APP_PID" --name '^Tappaloo$' 2>/dev/null | head -n 1
}
# Crops the click counter's frame, or the stopwatch's total label, out of a screenshot.
counter_crop() { e2e_crop "$1" $((cx + 120 / 15)) $((cy + 480 / 15)) $((3375 / 15)) $((2415 / 15)) "$2"; }
total_crop() { e2e_crop "$1" $((cx + 4440 / 15)) $((cy + 2520 / 15)) $((1335 / 15)) $((255 / 15)) "$2"; }
# A screenshot once the program has handled every click it was sent. A program still working
# through queued clicks paints nothing, so two screenshots that agree prove nothing by
# themselves; they count when the stopwatch's total, which changes every 600 ms, has been
# repainted between them while the counter stayed the same.
settled_shot() {
  local shot=$1 last="$E2E_WORK/settle_last.png" now="$E2E_WORK/settle_now.png" w="$E2E_WORK"
  e2e_screenshot "$last"
  for _ in $(seq 30); do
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

# The list opens at a click; the keyboard walks it to the entry and Return takes it.
e2e_click_twips "$win" "${combo6[@]}"
sleep 0.5
xdotool key Home $(printf 'Down %.0s' $(seq $target_row)) Return
sleep 0.3
e2e_click_twips "$win" "${toggle[@]}"
sleep 0.5
e2e_screenshot "$out/ready.png"
[ -z "$(record_window)" ] || e2e_fail "a message came up at the toggle: no target was chosen"

x=$((cx + ${click_button[0]} / 15))
y=$((cy + ${click_button[1]} / 15))
e2e_log "$("$clicker" "$x" "$y" 999)" || e2e_fail "the clicker failed"

# The ones bar shows 9 of 10 now, the thousands bar is empty: their colours tell fill from
# background.
settled_shot "$out/at_999.png"
fill=$(colour_at "$out/at_999.png" $((digit_left + 120)) $ones_row)
empty=$(colour_at "$out/at_999.png" $((digit_left + 120)) $thousands_row)
[ "$fill" != "$empty" ] || e2e_fail "the ones bar shows no fill after 999 clicks"
read -r thousands hundreds tens ones < <(bars "$out/at_999.png" "$fill")
e2e_log "after 999 clicks: thousands ${thousands}px, hundreds ${hundreds}px, tens ${tens}px, ones ${ones}px"
[ -z "$(record_window)" ] || e2e_fail "the record came up before the 1000th click"
[ "$thousands" -eq 0 ] || e2e_fail "the thousands bar is not empty after 999 clicks"
nine_of_ten "$hundreds" && nine_of_ten "$tens" && nine_of_ten "$ones" \
  || e2e_fail "after 999 clicks the bars are not at 9, 9, 9"

e2e_log "$("$clicker" "$x" "$y" 1)" || e2e_fail "the clicker failed"
box=""
for _ in $(seq 100); do
  box=$(record_window)
  [ -n "$box" ] && break
  sleep 0.05
done
[ -n "$box" ] || e2e_fail "no record message after the 1000th click"
sleep 0.3
e2e_screenshot "$out/record.png"
read -r thousands hundreds tens ones < <(bars "$out/record.png" "$fill")
e2e_log "after 1000 clicks: thousands ${thousands}px, hundreds ${hundreds}px, tens ${tens}px, ones ${ones}px"
one_of_ten "$thousands" || e2e_fail "the thousands bar is not at 1 after 1000 clicks"
[ "$hundreds" -eq 0 ] && [ "$tens" -eq 0 ] && [ "$ones" -eq 0 ] \
  || e2e_fail "after 1000 clicks the lower bars are not empty"

# The finish compares the remaining count's text with "0": the record shows that it got there.
e2e_key "$box" Return
for _ in $(seq 50); do e2e_window_gone "$box" && break; sleep 0.1; done
e2e_window_gone "$box" || e2e_fail "the record message did not close"
e2e_click_twips "$win" "${click_button[@]}"
sleep 0.3
[ -z "$(record_window)" ] || e2e_fail "a click after the finish brought up a message"
e2e_click_twips "$win" "${reset_button[@]}"
sleep 0.5
e2e_screenshot "$out/reset.png"
[ "$(bars "$out/reset.png" "$fill")" = "0 0 0 0" ] || e2e_fail "after RESET the bars are not empty"
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended"
e2e_log "passed; screenshots in $out"
