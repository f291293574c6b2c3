#!/usr/bin/env bash
# The explanation and the version window in the real program, opened by real X clicks on the
# main window under a window manager: the version window opens at its fixed place, grows on its
# first tick and shows its red and blue marks; the explanation window shows each page's panel;
# OK, CLOSE and Enter close them and Esc does not.
#
#   windows_e2e.sh PATH/TO/tappaloo [OUTPUT_DIR]
#
# The screenshots stay in OUTPUT_DIR: version.png, explanation_time.png, explanation_count.png.
set -u
source "$(dirname "$0")/../e2e/tappaloo_lib.sh"
e2e_begin "$@"

# How many pixels of a screenshot's box, in client pixels of a window at cx, cy, are clearly of
# a colour: red, blue or yellow outweighing the other channels by half their range, so that the
# smoothed edges of a thin glyph count too.
colour_pixels() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5 colour=$6 test
  case $colour in
    red) test='r - max(g, b) > 0.5' ;;
    blue) test='b - max(r, g) > 0.5' ;;
    yellow) test='min(r, g) - b > 0.5' ;;
  esac
  convert "$shot" -crop "${w}x${h}+$((cx + x))+$((cy + y))" +repage -fx "($test) ? 1 : 0" \
    -format '%[fx:round(w*h*mean)]' info:
}

# open_window NAME TITLE BUTTON_X BUTTON_Y: clicks the main window's button at the place in pixels
# and waits for the window with that title to open and grow. Leaves its id in $opened and its
# client area's place and size in cx, cy, cw, ch.
open_window() {
  local name=$1 title=$2
  e2e_click_px "$E2E_MAIN" "$3" "$4"
  opened=$(e2e_wait_window "$E2E_APP_PID" "$title" 10) || test_fail "the $name did not open"
  sleep 0.5
  read -r cx cy cw ch < <(e2e_client_geometry "$opened")
  test_log "$name client $cx $cy $cw × $ch"
}

e2e_start_display
e2e_open_main_window

# The version window.
open_window "version window" "$E2E_VERSION_TITLE" "${version_button[@]}"
ver=$opened
[ "$cx $cy" = "173 197" ] || test_fail "the version window's client area is at $cx, $cy, not 173, 197 (2595, 2955 twips)"
read -r fl fr ft fb < <(e2e_frame_extents "$ver")
ow=$((cw + fl + fr)) oh=$((ch + ft + fb))
test_log "version window outer $ow × $oh (frame $fl $fr $ft $fb)"
# The first sizes above 5025 × 1950 twips (335 × 130 px) that steps of 100 twips reach.
((ow > 335 && ow <= 342)) || test_fail "the version window's outer width is $ow px"
((oh > 130 && oh <= 137)) || test_fail "the version window's outer height is $oh px"
e2e_window_screenshot "$ver" "$E2E_WORK/version.png" "$E2E_WORK/version_window.png"
red=$(colour_pixels "$E2E_WORK/version.png" 8 56 17 17 red)
blue=$(colour_pixels "$E2E_WORK/version.png" 8 80 17 17 blue)
test_log "postal mark: $red red pixels; at-mark: $blue blue pixels"
((red >= 10)) || test_fail "the red postal mark does not show"
((blue >= 10)) || test_fail "the blue at-mark does not show"
icon_red=$(colour_pixels "$E2E_WORK/version.png" 8 8 32 32 red)
icon_yellow=$(colour_pixels "$E2E_WORK/version.png" 8 8 32 32 yellow)
((icon_red >= 30 && icon_yellow >= 30)) || test_fail "the icon does not show its bursts ($icon_red red, $icon_yellow yellow)"
e2e_key "$ver" Escape
sleep 0.3
e2e_window_gone "$ver" && test_fail "Esc closed the version window"
e2e_click_px "$ver" "${version_ok[@]}"
e2e_wait_gone "$ver" || test_fail "OK did not close the version window"

# The explanation window, once for each page.
for page in time count; do
  if [ $page = count ]; then
    e2e_click_px "$E2E_MAIN" "${count_tab[@]}"
    sleep 0.3
  fi
  open_window "explanation window ($page)" "$E2E_EXPLANATION_TITLE" "${explanation_button[@]}"
  exp=$opened
  [ "$cw $ch" = "353 295" ] || test_fail "the explanation window's client area is $cw × $ch, not 353 × 295"
  e2e_window_screenshot "$exp" "$E2E_WORK/explanation_$page.png" "$E2E_WORK/explanation_${page}_window.png"
  # The red footer line, two lines high, left of the close button.
  red=$(colour_pixels "$E2E_WORK/explanation_$page.png" 16 264 241 25 red)
  test_log "footer: $red red pixels"
  ((red >= 100)) || test_fail "the red footer does not show"
  if [ $page = time ]; then
    e2e_click_px "$exp" "${close_button[@]}"
    e2e_wait_gone "$exp" || test_fail "CLOSE did not close the explanation window"
  else
    e2e_key "$exp" Escape
    sleep 0.3
    e2e_window_gone "$exp" && test_fail "Esc closed the explanation window"
    e2e_key "$exp" Return
    e2e_wait_gone "$exp" || test_fail "Enter did not close the explanation window"
  fi
done

kill -0 "$E2E_APP_PID" 2>/dev/null || test_fail "the program ended"
test_log "passed; screenshots in $E2E_WORK"
