#!/usr/bin/env bash
# The two records under Wine, each played to its message with real X clicks and read by the
# driver: a time attack of 100 clicks (the message quotes the stopwatch's total, the click
# counter shows 100) and a count attack with the amplification value "50" (30 clicks, then the
# gauge fills and the message gives 30).
#
#   records_wine.sh TAPPALOO.exe UI_DRIVER.exe EXPECTED_WINDOWS.exe WINE_DIR WORK_DIR time|count
set -u
source "$(dirname "$0")/win32_lib.sh"
w32_begin "$@"
case=${6:?"time or count"}

case "$case" in
  time) steps=(choose:Combo6:5 click:Command7 clicks:Command6:100) ;;
  count) steps=(tab:1 type:Combo3:50 click:cmb_Setting2 clicks:cmb_Start2:30 wait:7000) ;;
  *) w32_fail "no case $case" ;;
esac
file="$W32_WORK/$case.road.txt"
w32_expect "$file" "${steps[@]}"
record_step=$(awk '$1 == "message" { print n + 1; exit } $1 == "step" { n = $2 }' "$file")
[ -n "$record_step" ] || w32_fail "the definitions' play of the road gives no record"
expected=$(w32_messages "$file" "$record_step" | cut -d' ' -f2-)

w32_start
w32_wait "$W32_MAIN_TITLE"
started=$(date +%s%N)
for step in "${steps[@]}"; do
  case "$step" in
    # The clicks as fast as a quick player: 100 a second.
    clicks:*) IFS=: read -r _ name count <<<"$step"
      read -r x y < <(w32_point "$file" "$name")
      w32_origin "$W32_MAIN_TITLE"
      xdotool mousemove "$((W32_OX + x))" "$((W32_OY + y))"
      started=$(date +%s%N)
      xdotool click --repeat "$count" --delay 10 1 ;;
    wait:*) ;; # the real gauge takes its own time: the message is waited for below
    *) w32_do "$file" "$step"; w32_settle 0.2 ;;
  esac
done
w32_wait "$W32_BOX_TITLE" 20
took=$((($(date +%s%N) - started) / 1000000))
real=$(w32_box_text)
w32_read "$W32_MAIN_TITLE" "$W32_WORK/$case.record.txt"
w32_at_message "$file" "$record_step" >"$W32_WORK/$case.expected_record.txt"
if [ "$case" = time ]; then
  total=$(awk '/ name=Label22 /' "$W32_WORK/$case.expected_record.txt")
  oracle_total=${total#*text=\"}
  oracle_total=${oracle_total%\"}
  # The stopwatch's total on the real window, at the place of Label22.
  x=$(w32_field <(echo "$total") . x) y=$(w32_field <(echo "$total") . y)
  real_total=$(awk -v x=$((x / 15)) -v y=$((y / 15)) '$1 == "control" && /class=Static/ {
      for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      if (v["x"] - x <= 1 && x - v["x"] <= 1 && v["y"] - y <= 1 && y - v["y"] <= 1) {
        t = $0; sub(/^[^"]*"/, "", t); sub(/"$/, "", t); print t; exit } }' "$W32_WORK/$case.record.txt")
  [[ $real_total =~ ^[0-9]+(\.[0-9]+)?$ ]] || w32_fail "the stopwatch's total reads \"$real_total\""
  expected=${expected/"$oracle_total"/"$real_total"}
fi
[ "$real" = "$expected" ] || w32_fail "the record reads \"$real\", expected \"$expected\""
# While the record is up, the page is as the rules leave it (the counters at the record).
w32_check "$file" "$W32_WORK/$case.expected_record.txt" "$W32_WORK/$case.record.txt"
w32_log "$case: \"$real\" ${took} ms after the first click"
w32_answer_box
w32_click "$file" cmb_Close
w32_wait_exit 15 || w32_fail "Quit did not end the game"
[ "$W32_EXIT_STATUS" = 0 ] || w32_fail "the game ended with status $W32_EXIT_STATUS"
w32_nothing_left
w32_done
