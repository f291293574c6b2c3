#!/usr/bin/env bash
# The end-to-end driver's own test under Wine, on a window of known controls (sample_window):
# it finds the window by its caption and says where its client area is, finds a tab of its tab
# control, reads the text of the message box that a real X click on the button brings up (which
# a real Return key closes), and sees the window go when its close box is clicked for real.
#
#   ui_driver_wine.sh SAMPLE_WINDOW.exe UI_DRIVER.exe WINDOW_FACTS.exe WINE_DIR WORK_DIR
set -u
source "$(dirname "$0")/win32_lib.sh"
w32_begin "$@"
title="Sample window"

wine "$W32_APP" >"$W32_WORK/app.log" 2>&1 &
W32_PID=$!
w32_wait "$title"
w32_frame "$title"
# The window's frame is Wine's: its client area lies inside its outer rectangle, below the caption.
[ "$W32_CX" -gt "$W32_X" ] && [ "$W32_CY" -gt "$W32_Y" ] && [ "$W32_CX" -lt $((W32_X + W32_W)) ] \
  || test_fail "the client area at $W32_CX,$W32_CY is not inside the window at $W32_X,$W32_Y ${W32_W}x$W32_H"
# The tab control lies at 150,10 size 140x40; the tab "two" after "one" on its row at the top.
w32_driver tab "$title" 1 >"$W32_WORK/tab.txt" || test_fail "no tab 1"
read -r x y <"$W32_WORK/tab.txt"
[ "$x" -gt 160 ] && [ "$x" -lt 290 ] && [ "$y" -gt 10 ] && [ "$y" -lt 32 ] || test_fail "tab 1 is said to be at $x,$y"
w32_driver tab "$title" 5 >/dev/null 2>&1 && test_fail "a tab that is not there was found"

xdotool mousemove $((W32_CX + 50)) $((W32_CY + 22)) click 1
w32_wait Sample 10
[ "$(w32_driver text Sample)" = pressed ] || test_fail "the box reads \"$(w32_driver text Sample)\""
w32_keys Return
w32_wait_gone Sample

w32_close_box "$title"
w32_wait_exit 10 || test_fail "the close box did not end the sample"
[ "$W32_EXIT_STATUS" = 0 ] || test_fail "status $W32_EXIT_STATUS"
timeout 30 wineserver -w || test_fail "the Wine server still runs"
test_log "passed"
