#!/usr/bin/env bash
# What the explanation and the version window ask of the window manager, and where the version
# window ends: the real program under Xvfb, with openbox or (E2E_NO_WINDOW_MANAGER=1) with none.
#
#   window_manager_e2e.sh PATH/TO/tappaloo [OUTPUT_DIR]
#
# Both small windows ask for a close box only (Motif functions move and close; decorations border,
# title and menu) and no taskbar entry, the main window for its minimise button and its taskbar
# entry. The version window opens three times in a row and must end at the same place and outer
# size each time, the first opening included. The version and explanation windows with their
# frames stay in OUTPUT_DIR (version_N.png, explanation.png) for looking at.
set -u
source "$(dirname "$0")/../e2e/tappaloo_lib.sh"
e2e_begin "$@"

# _MOTIF_WM_HINTS as xprop prints them: flags (functions, decorations), functions, decorations.
dialog_motif="0x3, 0x24, 0x1a, 0x0, 0x0" # move, close; border, title, menu
main_motif="0x3, 0x2c, 0x3a, 0x0, 0x0"   # move, minimise, close; border, title, menu, minimise
# From its smallest outer size, 112 px wide and one client pixel high, the version window grows in
# steps of 100 twips (6⅔ px, 7 once read back in whole pixels) to the first size above
# 5025 × 1950 twips: 336 × 134 px, 5040 × 2010 twips, whatever the frame.
grown="336 134"

# expect_hints WINDOW NAME TYPE MOTIF SKIP: the window type, the Motif hints, and whether
# _NET_WM_STATE has _NET_WM_STATE_SKIP_TASKBAR (yes or no).
expect_hints() {
  local window=$1 name=$2 type=$3 motif=$4 skip=$5 props
  props=$(xprop -id "$window" _NET_WM_WINDOW_TYPE _MOTIF_WM_HINTS _NET_WM_STATE _NET_WM_ALLOWED_ACTIONS)
  test_log "$name:"$'\n'"$props"
  grep -q "^_NET_WM_WINDOW_TYPE(ATOM) = $type\b" <<<"$props" || test_fail "$name is not of the type $type"
  grep -qF "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = $motif" <<<"$props" || test_fail "$name's Motif hints are not $motif"
  if [ "$skip" = yes ]; then
    grep -q "_NET_WM_STATE_SKIP_TASKBAR" <<<"$props" || test_fail "$name asks for a taskbar entry"
  else
    grep -q "_NET_WM_STATE_SKIP_TASKBAR" <<<"$props" && test_fail "$name asks for no taskbar entry"
  fi
  [ "${E2E_NO_WINDOW_MANAGER:-0}" = 1 ] && return 0
  # What the window manager offers in turn: never resizing or maximising a window of fixed size.
  grep -qE "_NET_WM_ACTION_(RESIZE|MAXIMIZE)" <<<"$props" && test_fail "the window manager lets $name be resized or maximised"
  grep -q "_NET_WM_ACTION_MINIMIZE" <<<"$props" && [ "$skip" = yes ] \
    && test_log "note: the window manager still offers to minimise $name"
  return 0
}

# outer WINDOW: "X Y WIDTH HEIGHT" of the client area's top-left corner and of the outer size.
outer() {
  local x y w h left=0 right=0 top=0 bottom=0
  read -r x y w h < <(e2e_client_geometry "$1")
  if xprop -id "$1" _NET_FRAME_EXTENTS | grep -q =; then
    read -r left right top bottom < <(e2e_frame_extents "$1")
  fi
  echo "$x $y $((w + left + right)) $((h + top + bottom))"
}

e2e_start_display
e2e_open_main_window
expect_hints "$E2E_MAIN" "the main window" _NET_WM_WINDOW_TYPE_NORMAL "$main_motif" no

first=""
for opening in 1 2 3; do
  e2e_click_px "$E2E_MAIN" "${version_button[@]}"
  ver=$(e2e_wait_window "$E2E_APP_PID" "$E2E_VERSION_TITLE" 10) || test_fail "opening $opening: the version window did not open"
  e2e_wait_drawn "$ver" || test_fail "opening $opening: the version window was not drawn"
  read -r x y w h < <(outer "$ver")
  test_log "opening $opening: client at $x, $y; outer $w × $h px"
  [ "$x $y" = "173 197" ] || test_fail "opening $opening: the client area is at $x, $y, not 173, 197 (2595, 2955 twips)"
  [ "$w $h" = "$grown" ] || test_fail "opening $opening: the outer size is $w × $h px, not ${grown/ / × } px"
  [ -z "$first" ] && first="$x $y $w $h"
  [ "$x $y $w $h" = "$first" ] || test_fail "opening $opening ends at $x $y $w $h, the first at $first"
  if [ "$opening" = 1 ]; then
    expect_hints "$ver" "the version window" _NET_WM_WINDOW_TYPE_DIALOG "$dialog_motif" yes
  fi
  if [ "${E2E_NO_WINDOW_MANAGER:-0}" != 1 ]; then
    e2e_window_screenshot "$ver" "$E2E_WORK/screen.png" "$E2E_WORK/version_$opening.png"
  fi
  e2e_click_px "$ver" "${version_ok[@]}"
  e2e_wait_gone "$ver" || test_fail "opening $opening: OK did not close the version window"
done

e2e_click_px "$E2E_MAIN" "${explanation_button[@]}"
exp=$(e2e_wait_window "$E2E_APP_PID" "$E2E_EXPLANATION_TITLE" 10) || test_fail "the explanation window did not open"
e2e_wait_drawn "$exp" || test_fail "the explanation window was not drawn"
expect_hints "$exp" "the explanation window" _NET_WM_WINDOW_TYPE_UTILITY "$dialog_motif" yes
if [ "${E2E_NO_WINDOW_MANAGER:-0}" != 1 ]; then
  e2e_window_screenshot "$exp" "$E2E_WORK/screen.png" "$E2E_WORK/explanation.png"
fi
e2e_click_px "$exp" "${close_button[@]}" # its Command1, CLOSE
e2e_wait_gone "$exp" || test_fail "CLOSE did not close the explanation window"

kill -0 "$E2E_APP_PID" 2>/dev/null || test_fail "the program ended"
test_log "passed; screenshots in $E2E_WORK"
