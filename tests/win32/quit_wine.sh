#!/usr/bin/env bash
# Quitting the game under Wine at any moment, with real X clicks: right after start, while the
# stopwatch runs, while the gauge runs, and with a message box or the version window up over a
# running stopwatch. Where a box or a small window is up, the main window is blocked: Quit and
# its close box do nothing, and once the box or window is closed Quit ends the game. Each time:
# status 0, nothing written, and the Wine server ends by itself (nothing of the game is left).
#
#   quit_wine.sh TAPPALOO.exe UI_DRIVER.exe EXPECTED_WINDOWS.exe WINE_DIR WORK_DIR
set -u
source "$(dirname "$0")/win32_lib.sh"
w32_begin "$@"

file="$W32_WORK/definitions.txt"
w32_expect "$file" click:cmb_Ver
ver_title=$(w32_text <(grep 'form name=frm_Ver ' "$file") '^form ')

# The close box at the right end of the caption bar that Wine draws.
click_close_box() {
  w32_read "$W32_MAIN_TITLE" "$W32_WORK/main_frame.txt"
  local x y w top
  x=$(w32_field "$W32_WORK/main_frame.txt" '^window' x) y=$(w32_field "$W32_WORK/main_frame.txt" '^window' y)
  w=$(w32_field "$W32_WORK/main_frame.txt" '^window' w) top=$(w32_field "$W32_WORK/main_frame.txt" '^window' client_y)
  xdotool mousemove $((x + w - 14)) $(((y + top) / 2)) click 1
}

start() {
  w32_start
  w32_wait "$W32_MAIN_TITLE"
}
expect_end() {
  w32_wait_exit 15 || w32_fail "$1: the game still runs"
  [ "$W32_EXIT_STATUS" = 0 ] || w32_fail "$1: the game ended with status $W32_EXIT_STATUS"
  [ ! -s "$W32_WORK/app.log" ] || w32_fail "$1: the game wrote: $(head -c 500 "$W32_WORK/app.log")"
  w32_nothing_left
  w32_log "$1: status 0, nothing written, nothing left running"
}
expect_running() {
  sleep 0.7
  kill -0 "$W32_PID" 2>/dev/null || w32_fail "$1: the blocked main window let the game end"
}
run_stopwatch() {
  w32_do "$file" choose:Combo6:0
  w32_do "$file" click:Command7
  w32_do "$file" click:Command6
  w32_settle
}
run_gauge() {
  w32_do "$file" tab:1
  w32_do "$file" type:Combo3:200
  w32_do "$file" click:cmb_Setting2
  w32_do "$file" click:cmb_Start2
  w32_settle
}

start
w32_click "$file" cmb_Close
expect_end right_after_start

start
run_stopwatch
w32_click "$file" cmb_Close
expect_end while_the_stopwatch_runs

start
run_gauge
click_close_box
expect_end while_the_gauge_runs_by_the_close_box

start
run_stopwatch
w32_do "$file" tab:1
w32_do "$file" click:cmb_Setting2 # the field is empty: a message
w32_wait "$W32_BOX_TITLE" 10
w32_click "$file" cmb_Close
click_close_box
expect_running while_a_message_is_up
w32_answer_box
w32_click "$file" cmb_Close
expect_end after_the_message

start
run_stopwatch
w32_click "$file" cmb_Ver
w32_wait "$ver_title" 10
w32_click "$file" cmb_Close
click_close_box
expect_running while_the_version_window_is_up
w32_driver wait "$ver_title" 1 || w32_fail "the version window went away"
w32_click "$file" Command1 "$ver_title" frm_Ver
w32_wait_gone "$ver_title"
w32_click "$file" cmb_Close
expect_end after_the_version_window

w32_done
