#!/usr/bin/env bash
# The real program under Xvfb and openbox: the main window is on the screen at 542 × 309 client
# pixels with its Japanese captions drawn as glyphs, and a real click on Quit ends the program
# with status 0. Usage: main_window_e2e.sh TAPPALOO_BINARY [DIRECTORY_FOR_SCREENSHOTS]
set -u
source "$(dirname "$0")/tappaloo_lib.sh"

shots=${2:-$E2E_WORK}
e2e_begin "$1"
binary=$E2E_APP
mkdir -p "$shots"

e2e_start_display 1024x768

# The captions as a face without Japanese glyphs draws them: the same program with every
# Japanese face hidden from fontconfig.
cat >"$E2E_WORK/no-japanese.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <cachedir>$E2E_WORK/fontconfig-cache</cachedir>
  <selectfont><rejectfont>
    <pattern><patelt name="lang"><string>ja</string></patelt></pattern>
    <glob>*/ipa*</glob><glob>*CJK*</glob>
  </rejectfont></selectfont>
</fontconfig>
CONF

# shoot_tab_row ENVIRONMENT... : starts the program, checks its window and saves the tab row
# of its client area to tab_row.png; leaves the window id in $window.
shoot_tab_row() {
  e2e_start_app env "$@" "$binary"
  window=$(e2e_wait_window "$E2E_APP_PID" "$E2E_MAIN_TITLE") || test_fail "the main window did not appear"
  e2e_wait_drawn "$window" || test_fail "the main window was not drawn"
  read -r x y w h < <(e2e_client_geometry "$window")
  [ "$w $h" = "${FACTS[frm_Main.client]}" ] || test_fail "client area is ${w}x${h}, not ${FACTS[frm_Main.client]}"
  e2e_screenshot "$E2E_WORK/screen.png"
  # The two tabs of SSTab1: 6495 twips wide, 20 px high, at the client area's top-left corner.
  e2e_crop "$E2E_WORK/screen.png" "$x" "$y" 433 20 "$E2E_WORK/tab_row.png"
}

shoot_tab_row FONTCONFIG_FILE="$E2E_WORK/no-japanese.conf"
mv "$E2E_WORK/tab_row.png" "$shots/tab_row_without_japanese_faces.png"
kill "$E2E_APP_PID"
wait "$E2E_APP_PID" 2>/dev/null

shoot_tab_row
cp "$E2E_WORK/screen.png" "$shots/main_window.png"
mv "$E2E_WORK/tab_row.png" "$shots/tab_row.png"

glyphs=$(e2e_dark_pixels "$shots/tab_row.png" 0 0 433 20)
boxes=$(e2e_dark_pixels "$shots/tab_row_without_japanese_faces.png" 0 0 433 20)
differ=$(e2e_differing_pixels "$shots/tab_row.png" "$shots/tab_row_without_japanese_faces.png")
test_log "tab row: $glyphs dark pixels with glyphs, $boxes with empty boxes, $differ pixels differ"
[ "$glyphs" -ge 60 ] || test_fail "the tab captions are hardly drawn ($glyphs dark pixels)"
[ "$differ" -ge $((glyphs / 3)) ] || test_fail "the tab captions look like empty boxes"

e2e_click_px "$window" "${close_main[@]}" # Quit
e2e_wait_exit "$E2E_APP_PID" 10 || test_fail "Quit did not end the program"
[ "$E2E_EXIT_STATUS" = 0 ] || test_fail "the program ended with status $E2E_EXIT_STATUS: $(tail -5 "$E2E_WORK/app.log")"
e2e_window_gone "$window" || test_fail "the window is still on the screen"
test_log "passed: window 542x309, Japanese glyphs drawn, Quit ended the program with status 0"
