#!/usr/bin/env bash
# The real program on a screen at twice 96 dpi (QT_SCALE_FACTOR=2) under a window manager: the
# main window's client area is 1084 × 618 device pixels, the version window opens at its fixed
# place scaled and stops growing at its scaled size, and its icon is the 32 px picture with each
# pixel a sharp 2 × 2 square. Screenshots of the main window, the version window and the
# explanation window stay in OUTPUT_DIR for looking at.
#
#   high_dpi_e2e.sh PATH/TO/tappaloo ICON_DIR [OUTPUT_DIR]
set -u
app=$1
icons=$2
out=${3:-$(mktemp -d)}
mkdir -p "$out"
E2E_WORK=$out
source "$(dirname "$0")/../e2e/tappaloo_lib.sh"
e2e_begin "$app"

scale=2
main_title=$E2E_MAIN_TITLE
version_title=$E2E_VERSION_TITLE
explanation_title=$E2E_EXPLANATION_TITLE

# A client-area place in pixels at 96 dpi (from the facts), clicked in device pixels at the scale.
click_scaled() { e2e_click_px "$1" $(($2 * scale)) $(($3 * scale)); }
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | tr -dc '0-9 ' | tr -s ' '; echo; }
wait_gone() {
  for _ in $(seq 50); do e2e_window_gone "$1" && return 0; sleep 0.1; done
  return 1
}

e2e_start_display 1920x1200
export QT_SCALE_FACTOR=$scale
e2e_start_app "$app"
main=$(e2e_wait_window "$E2E_APP_PID" "$main_title") || test_fail "the main window did not open"
e2e_wait_drawn "$main" || test_fail "the main window was not drawn"
read -r mx my mw mh < <(e2e_client_geometry "$main")
test_log "main window client $mw × $mh at $mx, $my"
read -r dw dh <<<"${FACTS[frm_Main.client]}"
[ "$mw $mh" = "$((dw * scale)) $((dh * scale))" ] ||
  test_fail "the main window's client area is $mw × $mh, not $((dw * scale)) × $((dh * scale))"
read -r fl fr ft fb < <(frame_extents "$main")
e2e_screenshot "$out/screen_main.png"
e2e_crop "$out/screen_main.png" $((mx - fl)) $((my - ft)) $((mw + fl + fr)) $((mh + ft + fb)) "$out/main.png"

# The version window, opened by the focused Version button.
e2e_key "$main" Return
ver=$(e2e_wait_window "$E2E_APP_PID" "$version_title" 10) || test_fail "the version window did not open"
e2e_wait_drawn "$ver" || test_fail "the version window was not drawn"
read -r cx cy cw ch < <(e2e_client_geometry "$ver")
read -r fl fr ft fb < <(frame_extents "$ver")
ow=$((cw + fl + fr)) oh=$((ch + ft + fb))
test_log "version window client $cw × $ch at $cx, $cy; outer $ow × $oh (frame $fl $fr $ft $fb)"
[ "$cx $cy" = "346 394" ] || test_fail "the version window's client area is at $cx, $cy, not 346, 394 (2595, 2955 twips)"
# The first outer size above 5025 × 1950 twips that steps of 100 twips reach, scaled; a device
# pixel more for the frame, which the window manager draws in device pixels. A side of the frame
# one device pixel wide is half a pixel of Qt's, which Qt counts as a whole one: the width may end
# that half pixel short, at 670.
((ow >= 670 && ow <= 685)) || test_fail "the version window's outer width is $ow device pixels"
((oh > 260 && oh <= 275)) || test_fail "the version window's outer height is $oh device pixels"
e2e_screenshot "$out/screen_version.png"
e2e_crop "$out/screen_version.png" $((cx - fl)) $((cy - ft)) "$ow" "$oh" "$out/version.png"

# Image1 at 120, 120 twips: the 32 px picture over the window's grey, enlarged pixel for pixel.
e2e_crop "$out/screen_version.png" $((cx + 16)) $((cy + 16)) 64 64 "$out/icon.png"
grey=$(convert "$out/screen_version.png" -format "%[pixel:p{$((cx + 4)),$((cy + 4))}]" info:)
convert -size 32x32 "xc:$grey" "$icons/tappaloo-32.png" -composite -filter point -resize 200% "$out/icon_expected.png"
differing=$(e2e_differing_pixels "$out/icon.png" "$out/icon_expected.png")
test_log "icon: $differing of 4096 device pixels differ from the picture enlarged pixel for pixel"
[ "$differing" = 0 ] || test_fail "the icon is not the sharp pixel art (see $out/icon.png)"
e2e_key "$ver" Return
wait_gone "$ver" || test_fail "Enter did not close the version window"

# The explanation window of page 0, for looking at.
click_scaled "$main" "${explanation_button[@]}"
exp=$(e2e_wait_window "$E2E_APP_PID" "$explanation_title" 10) || test_fail "the explanation window did not open"
e2e_wait_drawn "$exp" || test_fail "the explanation window was not drawn"
read -r cx cy cw ch < <(e2e_client_geometry "$exp")
read -r fl fr ft fb < <(frame_extents "$exp")
test_log "explanation window client $cw × $ch"
[ "$cw $ch" = "706 590" ] || test_fail "the explanation window's client area is $cw × $ch, not 706 × 590"
e2e_screenshot "$out/screen_explanation.png"
e2e_crop "$out/screen_explanation.png" $((cx - fl)) $((cy - ft)) $((cw + fl + fr)) $((ch + ft + fb)) "$out/explanation.png"
e2e_key "$exp" Return
wait_gone "$exp" || test_fail "Enter did not close the explanation window"

click_scaled "$main" "${close_main[@]}" # Quit
e2e_wait_exit "$E2E_APP_PID" 10 || test_fail "Quit did not end the program"
[ "$E2E_EXIT_STATUS" = 0 ] || test_fail "the program ended with status $E2E_EXIT_STATUS"
test_log "passed; screenshots in $out"
