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
#   stall_wine.sh TAPPALOO.exe UI_DRIVER.exe EXPECTED_WINDOWS.exe WINE_DIR WORK_DIR count|time STALL_CLICKER
set -u
source "$(dirname "$0")/win32_lib.sh"
w32_begin "$@"
case=${6:?"count or time"}
clicker=${7:?"the stall clicker"}

case "$case" in
  count) steps=(tab:1 type:Combo3:50 click:cmb_Setting2) button=cmb_Start2 count=140 rate=20 stop=5000 cont=7000 ;;
  time) steps=(choose:Combo6:2 click:Command7) button=Command6 count=30 rate=10 stop=1000 cont=3500 ;;
  *) w32_fail "no case $case" ;;
esac
file="$W32_WORK/$case.road.txt"
w32_expect "$file" "${steps[@]}"

w32_start
w32_wait "$W32_MAIN_TITLE"
for step in "${steps[@]}"; do
  w32_do "$file" "$step"
  w32_settle 0.2
done
w32_driver wait "$W32_BOX_TITLE" 1 2>/dev/null && w32_fail "a message came up at the toggle"
read -r x y < <(w32_point "$file" "$button")
w32_origin "$W32_MAIN_TITLE"
"$clicker" "$W32_PID" $((W32_OX + x)) $((W32_OY + y)) $count $rate $stop $cont >"$W32_WORK/clicks.txt" \
  || w32_fail "the clicker failed: $(cat "$W32_WORK/clicks.txt")"
w32_wait "$W32_BOX_TITLE" 20
w32_screenshot "$case.record"
message=$(w32_box_text)
w32_read "$W32_MAIN_TITLE" "$W32_WORK/record.txt"

# The value of the progress bar at a control's place in the definitions.
bar_value() {
  local x y
  x=$(w32_field <(grep " name=$1 " "$file") . x) y=$(w32_field <(grep " name=$1 " "$file") . y)
  awk -v x=$((x / 15)) -v y=$((y / 15)) '$1 == "control" && tolower($0) ~ /class=msctls_progress32 / {
      for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      if (v["x"] - x <= 1 && x - v["x"] <= 1 && v["y"] - y <= 1 && y - v["y"] <= 1) { print v["value"]; exit } }' "$W32_WORK/record.txt"
}

if [ "$case" = count ]; then
  [[ $message =~ ^あなたの記録は\ ([0-9]+)回\ です。$ ]] || w32_fail "the record reads \"$message\""
  record=${BASH_REMATCH[1]}
  read -r low high < <(awk '$1 == "click" { b[$2] = $3; a[$2] = $4; n = $2 }
    END { for (i = 1; i <= n; i++) { if (a[i] <= b[1] + 6000) low++; if (b[i] < a[1] + 6000 + 50) high++ }
          print low + 0, high + 0 }' "$W32_WORK/clicks.txt")
  w32_log "count attack: \"$message\", the clicks' times give $low to $high"
else
  tens=$(bar_value pgb_Sec) seconds=$(bar_value pgb_None) ticks=$(bar_value pgb_None2)
  [ -n "$tens" ] && [ -n "$seconds" ] && [ -n "$ticks" ] || w32_fail "no stopwatch bars in the read of the main window"
  record=$(((tens + seconds) * 10 + ticks))
  [ "$message" = "あなたの記録は $((record / 10))Sec. です。" ] || w32_fail "the record reads \"$message\" with $record ticks"
  read -r low high < <(awk '$1 == "click" { b[$2] = $3; a[$2] = $4; n = $2 }
    END { for (k = 1; b[1] + 60 * k < a[n]; k++) high++
          for (k = 1; a[1] + 60 + 60 * k < b[n]; k++) low++
          print low + 0, high + 0 }' "$W32_WORK/clicks.txt")
  w32_log "time attack: the stopwatch counted $record ticks, \"$message\"; the clicks' times give $low to $high"
fi
[ "$record" -ge "$low" ] && [ "$record" -le "$high" ] || w32_fail "the record is $record, the clicks' own times give $low to $high"
w32_answer_box
w32_log "passed"
