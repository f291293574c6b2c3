#!/usr/bin/env bash
# The Windows program under Wine with no Japanese face on the machine at all (fontconfig shows
# Wine only the DejaVu faces, in a prefix of the test's own; of Wine's own faces this Wine finds
# only the Marlett that the prefix copies in, so the caption bars and message boxes get the font
# mapper's pick): the window rules still hold, with a Latin stand-in face (every control at its
# place, with its texts, labels that need more room for it grown within the same bounds and
# clear of their neighbours, a time attack played to its record: the main window's rules), and the real program starts,
# plays to its record and quits with status 0. Screenshots stay in the work folder.
#
#   no_japanese_face_wine.sh TAPPALOO.exe UI_DRIVER.exe WINDOW_FACTS.exe WINE_DIR WORK_DIR WINDOW_RULES_TESTS.exe
set -u
source "$(dirname "$0")/win32_lib.sh"
w32_begin "$@"
rules=${6:?"the window rules' test program"}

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
fc-list :lang=ja | grep -q . && test_fail "fontconfig still finds a Japanese face: $(fc-list :lang=ja | head -n 3)"
# Wine keeps every face it has once seen in the prefix's registry and loads it from there: a
# prefix of its own, made without the Japanese faces, on the shared display.
wine_make_prefix "$W32_WORK/wine" >&2
wine_base_env "$W32_WORK/wine"
grep -qi 'ipag[p]*\.ttf\|NotoSansCJK' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" && test_fail "the prefix knows a Japanese face's file"

filter='*every_control_of_both_pages*:*every_control_shows*:*labels_stay*:*RoadRules*time_attack_page*'
status=0
wine_run "$W32_WORK/rules.out" "$W32_WORK/rules.err" 240 "$rules" --gtest_filter="$filter" || status=$?
cat "$W32_WORK/rules.out" "$W32_WORK/rules.err" >&2
[ "$status" = 0 ] || test_fail "the window rules do not hold without a Japanese face (status $status)"

w32_start
w32_screenshot page0
w32_choose frm_Main.Combo6 0
w32_click frm_Main.Command7
w32_click frm_Main.Command6 10
w32_wait "${FACTS[box_caption]}" 15
record=$(w32_box_text)
w32_screenshot record
[[ $record == "${FACTS[record_prefix]}"*"${FACTS[time_record_suffix]}" ]] || test_fail "the record reads \"$record\""
w32_answer_box
w32_click frm_Main.cmb_Close
w32_expect_end "without a Japanese face"
rm -rf "$W32_WORK/wine/prefix"
test_log "the window rules held, and the game played to \"$record\" and quit without a Japanese face; screenshots in $W32_WORK"
