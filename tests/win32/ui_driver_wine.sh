#!/usr/bin/env bash
# The test driver's own test under Wine, on a window of known controls (sample_window): what it
# reads is what the window made (classes, places, texts, enabled flags, a bar's value and range,
# a list's chosen entry, the tab in front and the tabs' captions), a real X click through the
# helpers reaches the button and its message box is read and answered by a real key, and
# WM_SETTEXT / CB_SETCURSEL from the driver reach a control that does not refuse them.
#
#   ui_driver_wine.sh SAMPLE_WINDOW.exe UI_DRIVER.exe EXPECTED_WINDOWS.exe WINE_DIR WORK_DIR
set -u
source "$(dirname "$0")/win32_lib.sh"
w32_begin "$@"
title="Sample window"

w32_start
w32_wait "$title"
w32_read "$title" "$W32_WORK/read.txt"
sed 's/ client_x=[0-9]* client_y=[0-9]*//; s/^window \(.*\) x=[0-9-]* y=[0-9-]* w=[0-9]* h=[0-9]*/window \1/' "$W32_WORK/read.txt" >"$W32_WORK/read.cut.txt"
cat >"$W32_WORK/expected.txt" <<'LINES'
window class=SampleWindow client_w=300 client_h=200 enabled=1 visible=1 text="Sample window"
control depth=1 class=Button x=10 y=10 w=80 h=24 enabled=1 visible=1 text="Press"
control depth=1 class=Static x=10 y=40 w=120 h=16 enabled=0 visible=1 text="ラベル"
control depth=1 class=msctls_progress32 x=10 y=60 w=200 h=12 enabled=1 visible=1 value=3 min=0 max=7 text=""
LINES
# A drop-down list's height is its selection field's, which the font decides.
diff <(head -n 4 "$W32_WORK/read.cut.txt") "$W32_WORK/expected.txt" >&2 || w32_fail "the driver read something else"
grep -q '^control depth=1 class=ComboBox x=10 y=80 w=100 h=[0-9]* enabled=1 visible=1 selected=1 entries=3 text="b"$' "$W32_WORK/read.txt" \
  || w32_fail "the list reads: $(grep ComboBox "$W32_WORK/read.txt")"
grep -q '^control depth=1 class=SysTabControl32 x=150 y=10 w=140 h=40 enabled=1 visible=1 tab=1 tabs=2 text=""$' "$W32_WORK/read.txt" \
  || w32_fail "the tab control reads: $(grep SysTab "$W32_WORK/read.txt")"
# The tabs in a row along the top of the tab control, "one" first.
grep -q -E '^tab index=0 x=15[0-9] y=1[0-9] w=[1-9][0-9]* h=[1-9][0-9]* text="one"$' "$W32_WORK/read.txt" \
  && grep -q -E '^tab index=1 x=(1[6-9][0-9]|2[0-9][0-9]) y=1[0-9] w=[1-9][0-9]* h=[1-9][0-9]* text="two"$' "$W32_WORK/read.txt" \
  || w32_fail "the tabs read: $(grep '^tab ' "$W32_WORK/read.txt")"

w32_click_at "$title" 50 22
w32_wait Sample 10
w32_read Sample "$W32_WORK/box.txt"
[ "$(w32_text "$W32_WORK/box.txt" '^control .*class=Static .*text="[^"]')" = pressed ] || w32_fail "the box reads: $(cat "$W32_WORK/box.txt")"
w32_keys Return
w32_wait_gone Sample

w32_driver settext "$title" Button 50 22 "Changed" >/dev/null
w32_driver setcursel "$title" ComboBox 50 85 2 >/dev/null
w32_read "$title" "$W32_WORK/changed.txt"
grep -q 'class=Button .* text="Changed"$' "$W32_WORK/changed.txt" || w32_fail "WM_SETTEXT did not get through"
grep -q 'class=ComboBox .* selected=2 entries=3 text="c"$' "$W32_WORK/changed.txt" || w32_fail "CB_SETCURSEL did not get through"

# The close box that Wine draws, clicked for real.
x=$(w32_field "$W32_WORK/read.txt" '^window' x) w=$(w32_field "$W32_WORK/read.txt" '^window' w)
y=$(w32_field "$W32_WORK/read.txt" '^window' y) top=$(w32_field "$W32_WORK/read.txt" '^window' client_y)
xdotool mousemove $((x + w - 14)) $(((y + top) / 2)) click 1
w32_wait_exit 10 || w32_fail "the close box did not end the sample"
[ "$W32_EXIT_STATUS" = 0 ] || w32_fail "status $W32_EXIT_STATUS"
w32_nothing_left
w32_log "passed"
