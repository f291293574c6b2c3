#!/usr/bin/env bash
# The Windows program under Wine stopped (SIGSTOP) while the player clicks on through XTest,
# and let go on (SIGCONT): the clicks made during the stop and the ticks that fell due meanwhile
# are taken in the order they happened, so the record is the one the clicks' own times give.
# The same cases and the same reading of the clicks' times as the Linux program's stall test
# (tests/e2e/stall_e2e.sh, which says why the record may lie one click or one tick later):
#
# count: amplification value 50, clicks at 20 a second, stopped from 5.0 s to 7.0 s after the
#   first click: the record message's count against the clicks made up to 6000 ms after the first.
# time: target 30, clicks at 10 a second, stopped from 1.0 s to 3.5 s: the stopwatch's ticks
#   (its bars, read by the driver) against the 60 ms ticks due before the last click.
#
#   stall_wine.sh TAPPALOO.exe UI_DRIVER.exe WINDOW_FACTS.exe WINE_DIR WORK_DIR count|time STALL_CLICKER
set -u
source "$(dirname "$0")/win32_lib.sh"
w32_begin "$@"
case=${6:?"count or time"}
clicker=${7:?"the stall clicker"}

w32_start
case "$case" in
  count)
    w32_tab 1
    w32_settle 0.2
    w32_type frm_Main.Combo3 50
    w32_settle 0.2
    w32_click frm_Main.cmb_Setting2
    button=frm_Main.cmb_Start2 count=140 rate=20 stop=5000 cont=7000 ;;
  time)
    w32_choose frm_Main.Combo6 2 # a target of 30 clicks
    w32_settle 0.2
    w32_click frm_Main.Command7
    button=frm_Main.Command6 count=30 rate=10 stop=1000 cont=3500 ;;
  *) test_fail "no case $case" ;;
esac
w32_settle 0.2
w32_driver wait "${FACTS[box_caption]}" 1 2>/dev/null && test_fail "a message came up at the toggle"
read -r x y <<<"${FACTS[$button]}"
w32_frame "${FACTS[main_caption]}"
"$clicker" "$W32_PID" $((W32_CX + x)) $((W32_CY + y)) $count $rate $stop $cont >"$W32_WORK/clicks.txt" \
  || test_fail "the clicker failed: $(cat "$W32_WORK/clicks.txt")"
w32_wait "${FACTS[box_caption]}" 20
w32_screenshot "$case.record"
message=$(w32_box_text)

# bar_value NAME: the value of the main window's progress bar at the control's place.
bar_value() {
  local x y
  read -r x y <<<"${FACTS[frm_Main.$1]:-}"
  [ -n "${y:-}" ] || test_fail "no control $1 in the windows' definitions"
  w32_driver bar "${FACTS[main_caption]}" "$x" "$y" || test_fail "no bar $1 in the main window"
}

if [ "$case" = count ]; then
  [[ $message =~ ^${FACTS[record_prefix]}([0-9]+)${FACTS[count_record_suffix]}$ ]] || test_fail "the record reads \"$message\""
  record=${BASH_REMATCH[1]}
  read -r low high < <(awk '$1 == "click" { b[$2] = $3; a[$2] = $4; n = $2 }
    END { for (i = 1; i <= n; i++) { if (a[i] <= b[1] + 6000) low++; if (b[i] < a[1] + 6000 + 50) high++ }
          print low + 0, high + 0 }' "$W32_WORK/clicks.txt")
  test_log "count attack: \"$message\", the clicks' times give $low to $high"
else
  tens=$(bar_value pgb_Sec) seconds=$(bar_value pgb_None) ticks=$(bar_value pgb_None2)
  record=$(((tens + seconds) * 10 + ticks))
  [ "$message" = "${FACTS[record_prefix]}$((record / 10))${FACTS[time_record_suffix]}" ] \
    || test_fail "the record reads \"$message\" with $record ticks"
  read -r low high < <(awk '$1 == "click" { b[$2] = $3; a[$2] = $4; n = $2 }
    END { for (k = 1; b[1] + 60 * k < a[n]; k++) high++
          for (k = 1; a[1] + 60 + 60 * k < b[n]; k++) low++
          print low + 0, high + 0 }' "$W32_WORK/clicks.txt")
  test_log "time attack: the stopwatch counted $record ticks, \"$message\"; the clicks' times give $low to $high"
fi
[ "$record" -ge "$low" ] && [ "$record" -le "$high" ] || test_fail "the record is $record, the clicks' own times give $low to $high"
w32_answer_box
test_log "passed"
