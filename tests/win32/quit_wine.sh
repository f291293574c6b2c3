#!/usr/bin/env bash
# Quitting the real Windows program under Wine at any moment, with real X clicks: right after
# start, while the stopwatch runs, while the gauge runs (by the close box), and with a message
# box or the version window up over a running stopwatch. Where a box or a small window is up,
# the main window is blocked: Quit and its close box do nothing, and once the box or window is
# closed Quit ends the game. Each time: status 0, nothing written, and the Wine server ends by
# itself (nothing of the game is left).
#
#   quit_wine.sh TAPPALOO.exe UI_DRIVER.exe WINDOW_FACTS.exe WINE_DIR WORK_DIR
set -u
source "$(dirname "$0")/win32_lib.sh"
w32_begin "$@"

expect_running() {
  sleep 0.7
  kill -0 "$W32_PID" 2>/dev/null || test_fail "$1: the blocked main window let the game end"
}
run_stopwatch() {
  w32_choose frm_Main.Combo6 0
  w32_click frm_Main.Command7
  w32_click frm_Main.Command6
  w32_settle
}
run_gauge() {
  w32_tab 1
  w32_type frm_Main.Combo3 200
  w32_click frm_Main.cmb_Setting2
  w32_click frm_Main.cmb_Start2
  w32_settle
}

w32_start
w32_click frm_Main.cmb_Close
w32_expect_end right_after_start

w32_start
run_stopwatch
w32_click frm_Main.cmb_Close
w32_expect_end while_the_stopwatch_runs

w32_start
run_gauge
w32_close_box "${FACTS[main_caption]}"
w32_expect_end while_the_gauge_runs_by_the_close_box

w32_start
run_stopwatch
w32_tab 1
w32_click frm_Main.cmb_Setting2 # the field is empty: a message
w32_wait "${FACTS[box_caption]}" 10
w32_click frm_Main.cmb_Close
w32_close_box "${FACTS[main_caption]}"
expect_running while_a_message_is_up
w32_answer_box
w32_click frm_Main.cmb_Close
w32_expect_end after_the_message

w32_start
run_stopwatch
w32_click frm_Main.cmb_Ver
w32_wait "${FACTS[frm_Ver.caption]}" 10
w32_click frm_Main.cmb_Close
w32_close_box "${FACTS[main_caption]}"
expect_running while_the_version_window_is_up
w32_driver wait "${FACTS[frm_Ver.caption]}" 1 >/dev/null || test_fail "the version window went away"
w32_click frm_Ver.Command1
w32_wait_gone "${FACTS[frm_Ver.caption]}"
w32_click frm_Main.cmb_Close
w32_expect_end after_the_version_window
test_log "passed"
