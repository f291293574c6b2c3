#!/usr/bin/env bash
# A record is not lost to keys already in flight, under Wine: a time attack of 10 clicks played
# to its message; a Space on the box's OK 100 ms after it appeared leaves it up, a Space 700 ms
# after it appeared closes it (the driver presses both and watches the box).
#
#   record_keys_wine.sh TAPPALOO.exe UI_DRIVER.exe EXPECTED_WINDOWS.exe WINE_DIR WORK_DIR
set -u
source "$(dirname "$0")/win32_lib.sh"
w32_begin "$@"

steps=(choose:Combo6:0 click:Command7 clicks:Command6:10)
file="$W32_WORK/road.txt"
w32_expect "$file" "${steps[@]}"
w32_start
w32_wait "$W32_MAIN_TITLE"
for step in "${steps[@]:0:2}"; do
  w32_do "$file" "$step"
  w32_settle 0.2
done
# The driver watches for the box before the clicks that open it.
w32_driver boxkeys "$W32_BOX_TITLE" 60 >"$W32_WORK/boxkeys.txt" &
driver=$!
sleep 2
w32_do "$file" "${steps[2]}"
wait "$driver"
status=$?
w32_log "the box's keys: $(tr '\n' ' ' <"$W32_WORK/boxkeys.txt")"
[ "$status" = 0 ] && [ "$(cat "$W32_WORK/boxkeys.txt")" = $'kept\nclosed' ] ||
  w32_fail "the record box did not hold back the early Space, or did not close on the later one"
w32_click "$file" cmb_Close
w32_wait_exit 15 || w32_fail "Quit did not end the game"
w32_nothing_left
w32_done
