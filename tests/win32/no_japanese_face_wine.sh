#!/usr/bin/env bash
# The game under Wine with no Japanese face on the machine at all (fontconfig shows Wine only
# the DejaVu faces, in a prefix of the test's own; of Wine's own faces this Wine finds only the
# Marlett that the prefix copies in, so its "MS Shell Dlg" (Tahoma) is no family either, and the
# caption bars and message boxes, which Wine draws in that face, get the font mapper's pick,
# a serif one): it still starts, a
# time attack of 10 clicks plays to its record, Quit ends it with status 0, and on the way the
# window is held against its definitions after every step as the other window tests hold it
# (every control at its place, with its texts and flags): the stand-in face is a Latin one then,
# and the labels that need more room for it grow within the same bounds. The screenshots of
# both pages and of the record (what it draws then) stay in the work folder.
#
#   no_japanese_face_wine.sh TAPPALOO.exe UI_DRIVER.exe EXPECTED_WINDOWS.exe WINE_DIR WORK_DIR
set -u
source "$(dirname "$0")/win32_lib.sh"
w32_begin "$@"

mkdir -p "$W32_WORK/fontconfig-cache"
cat >"$W32_WORK/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$W32_WORK/fontconfig-cache</cachedir>
</fontconfig>
CONF
export FONTCONFIG_FILE="$W32_WORK/fonts.conf"
fc-list :lang=ja | grep -q . && w32_fail "fontconfig still finds a Japanese face: $(fc-list :lang=ja | head -n 3)"
# Wine keeps every face it has once seen in the prefix's registry and loads it from there: a
# prefix of its own, made without the Japanese faces, on the shared display.
wine_make_prefix "$W32_WORK/wine" >&2
wine_base_env "$W32_WORK/wine"
grep -qi 'ipag[p]*\.ttf\|NotoSansCJK' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" && w32_fail "the prefix knows a Japanese face's file"

steps=(choose:Combo6:0 click:Command7 clicks:Command6:10 tab:1)
file="$W32_WORK/road.txt"
w32_expect "$file" "${steps[@]}"
w32_start
w32_wait "$W32_MAIN_TITLE"
w32_settle 1
w32_screenshot page0
w32_read "$W32_MAIN_TITLE" "$W32_WORK/step0.txt"
w32_check "$file" 0 "$W32_WORK/step0.txt"
real=""
for ((i = 1; i <= ${#steps[@]}; i++)); do
  w32_do "$file" "${steps[i - 1]}"
  if [ "$i" = 3 ]; then
    w32_wait "$W32_BOX_TITLE" 15
    expected=$(w32_messages "$file" 3 | cut -d' ' -f2-)
    real=$(w32_box_text)
    # The record quotes the stopwatch's total, which only the real run let pass.
    [[ $real == "${expected%%Total Time*}"*"${expected##*Total Time}" ]] || w32_fail "the record reads \"$real\", expected \"$expected\" with the time"
    w32_screenshot record
    w32_answer_box
  fi
  w32_settle 0.5
  w32_read "$W32_MAIN_TITLE" "$W32_WORK/step$i.txt"
  w32_check "$file" "$i" "$W32_WORK/step$i.txt"
done
w32_screenshot page1
w32_click "$file" cmb_Close
w32_wait_exit 15 || w32_fail "Quit did not end the game"
[ "$W32_EXIT_STATUS" = 0 ] || w32_fail "the game ended with status $W32_EXIT_STATUS"
w32_nothing_left
rm -rf "$W32_WORK/wine/prefix"
w32_log "started, played to \"$real\" and quit with status 0 without a Japanese face; screenshots in $W32_WORK"
w32_done
