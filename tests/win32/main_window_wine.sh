#!/usr/bin/env bash
# The main window under Wine, held against its definitions after every step of both pages'
# roads, each step done with real X input: every control a window of the right class within
# 1 px of its twips ÷ 15, every caption and every enabled flag and visibility as the game's own
# rules give them (played on the headless runtime by expected_windows), the missing-setting
# message on both pages and the records of short runs read from their message boxes. A
# screenshot of every step stays in WORK_DIR.
#
#   main_window_wine.sh TAPPALOO.exe UI_DRIVER.exe EXPECTED_WINDOWS.exe WINE_DIR WORK_DIR [time|count]
set -u
source "$(dirname "$0")/win32_lib.sh"
w32_begin "$@"
roads=${6:-"time count"}

# A road: the steps, as expected_windows and w32_do both read them.
time_road=(
  click:Command7 # no target yet: the missing-setting message
  choose:Combo6:0
  click:Command7
  click:Command6
  click:Command4
  click:Command5
  click:Command7
  clicks:Command6:10 # the tenth click ends the run: the record message
  click:Command5
  choose:Combo6:2
  click:Command7
  click:Command7
)
count_road=(
  tab:1
  click:cmb_Setting2 # an empty field: the missing-setting message
  type:Combo3:50
  click:cmb_Setting2
  click:cmb_Start2
  click:cmb_Stop2
  click:cmb_Reset2
  click:cmb_Setting2
  clicks:cmb_Start2:5
  wait:7000 # the gauge fills after 120 ticks of 50 ms: the record message
  click:cmb_Reset2
  click:cmb_Setting2
  tab:0
)

# play NAME STEP...: the road on a fresh start of the game, step by step.
play() {
  local road=$1 file i step expected_box real_box oracle_total real_total
  shift
  file="$W32_WORK/$road.road.txt"
  w32_expect "$file" "$@"
  w32_start
  w32_wait "$W32_MAIN_TITLE"
  w32_read "$W32_MAIN_TITLE" "$W32_WORK/$road.0.txt"
  w32_screenshot "$road.0"
  w32_check "$file" 0 "$W32_WORK/$road.0.txt"
  for ((i = 1; i <= $#; i++)); do
    step=${!i}
    w32_log "$road step $i: $step"
    w32_do "$file" "$step"
    while read -r style expected_box; do
      [ -n "$style" ] || continue
      w32_wait "$W32_BOX_TITLE" 15
      real_box=$(w32_box_text)
      # A time-attack record quotes the stopwatch's total, which only the real run let pass.
      oracle_total=$(awk -v n="$i" '$1 == "step" { on = ($2 == n - 1); next }
        on && $1 == "message" { seen = 1 } seen && / name=Label22 / { t = $0; sub(/^[^"]*"/, "", t); sub(/"$/, "", t); print t; exit }' "$file")
      if [[ $expected_box == *"$oracle_total"* && $road == time ]]; then
        w32_read "$W32_MAIN_TITLE" "$W32_WORK/$road.$i.box.txt"
        real_total=$(label_text "$W32_WORK/$road.$i.box.txt" Label22 "$file")
        expected_box=${expected_box/"$oracle_total"/"$real_total"}
      fi
      [ "$real_box" = "$expected_box" ] || w32_fail "$road step $i: the message reads \"$real_box\", expected \"$expected_box\""
      w32_log "$road step $i: $style message \"$real_box\""
      w32_answer_box
    done < <(w32_messages "$file" "$i")
    w32_settle
    w32_read "$W32_MAIN_TITLE" "$W32_WORK/$road.$i.txt"
    w32_screenshot "$road.$i"
    w32_check "$file" "$i" "$W32_WORK/$road.$i.txt"
  done
  w32_click "$file" cmb_Close
  w32_wait_exit 15 || w32_fail "$road: Quit did not end the game"
  [ "$W32_EXIT_STATUS" = 0 ] || w32_fail "$road: the game ended with status $W32_EXIT_STATUS"
  w32_nothing_left
  w32_log "$road: $# steps as defined, quit with status 0"
}

# label_text READ NAME EXPECTED: the text of the real label at the place of a defined one.
label_text() {
  local x y
  read -r x y < <(awk -v name="$2" '$1 == "control" && index($0, " name=" name " ") {
      for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      printf "%d %d\n", v["x"] / 15, v["y"] / 15; exit }' "$3")
  awk -v x="$x" -v y="$y" '$1 == "control" && /class=Static/ {
      for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      if (v["x"] - x <= 1 && x - v["x"] <= 1 && v["y"] - y <= 1 && y - v["y"] <= 1) {
        t = $0; sub(/^[^"]*"/, "", t); sub(/"$/, "", t); print t; exit } }' "$1"
}

for road in $roads; do
  case "$road" in
    time) play time "${time_road[@]}" ;;
    count) play count "${count_road[@]}" ;;
  esac
done
w32_done
