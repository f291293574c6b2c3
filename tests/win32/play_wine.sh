#!/usr/bin/env bash
# The real Windows program under Wine, played to a record with real X input: started, the
# setting made, the clicks made as fast as a quick player (100 a second), the record message
# read, answered with Return, and Quit clicked: status 0, nothing written, nothing left running.
# A screenshot of the record stays in WORK_DIR. (What every window shows at every step is held
# by the window rules, tests/window_rules.)
#
#   play_wine.sh TAPPALOO.exe UI_DRIVER.exe WINDOW_FACTS.exe WINE_DIR WORK_DIR time|count
set -u
source "$(dirname "$0")/win32_lib.sh"
w32_begin "$@"
case=${6:?"time or count"}

w32_start
case "$case" in
  time)
    w32_choose frm_Main.Combo6 0 # a target of 10 clicks
    w32_settle
    w32_click frm_Main.Command7
    w32_settle
    w32_click frm_Main.Command6 10
    expected="^${FACTS[record_prefix]}[0-9]+(\.[0-9]+)?${FACTS[time_record_suffix]}\$" ;;
  count)
    w32_tab 1
    w32_settle
    w32_type frm_Main.Combo3 50
    w32_click frm_Main.cmb_Setting2
    w32_settle
    # 30 clicks, then the gauge fills: 120 ticks of 50 ms.
    w32_click frm_Main.cmb_Start2 30
    expected="^${FACTS[record_prefix]}30${FACTS[count_record_suffix]}\$" ;;
  *) test_fail "no case $case" ;;
esac
w32_wait "${FACTS[box_caption]}" 20
record=$(w32_box_text)
w32_screenshot record
[[ $record =~ $expected ]] || test_fail "the record reads \"$record\", not /$expected/"
test_log "$case: \"$record\""
w32_answer_box
w32_click frm_Main.cmb_Close
w32_expect_end "$case: quit after the record"
