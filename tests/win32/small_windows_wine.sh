#!/usr/bin/env bash
# The two small windows under Wine, opened and closed with real X clicks: the version window
# held against its definition as it opens, seen growing on its timer, and at its final place
# (client area at its fixed screen place, outer size the first steps past its limits); the
# explanation window from each page with its own text panel, every label held against the
# definitions.
#
#   small_windows_wine.sh TAPPALOO.exe UI_DRIVER.exe EXPECTED_WINDOWS.exe WINE_DIR WORK_DIR
set -u
source "$(dirname "$0")/win32_lib.sh"
w32_begin "$@"

# lines_of FILE FORM [before|after]: a window's lines before or after its growth ended.
lines_of() {
  awk -v form="$2" -v part="${3:-before}" '$1 == "grown" { grown = 1; next }
    index($0, " form=" form " ") || index($0, "form name=" form " ") { if ((part == "after") == (grown == 1)) print }' "$1"
}
caption_of() { w32_text <(lines_of "$1" "$2") '^form '; }

w32_expect "$W32_WORK/ver.txt" click:cmb_Ver
w32_expect "$W32_WORK/exp_time.txt" click:cmb_exp_Time
w32_expect "$W32_WORK/exp_count.txt" tab:1 click:cmb_exp_Count
ver_title=$(caption_of "$W32_WORK/ver.txt" frm_Ver)
exp_title=$(caption_of "$W32_WORK/exp_time.txt" frm_Exp)
[ -n "$ver_title" ] && [ -n "$exp_title" ] || w32_fail "no window captions in the definitions' play"

w32_start
w32_wait "$W32_MAIN_TITLE"

# The version window: its places from the moment it is up, read every millisecond by the
# driver (started before the click) until it has kept its place for a second.
w32_driver watch "$ver_title" 15 >"$W32_WORK/ver.places.txt" &
watcher=$!
sleep 0.5
w32_click "$W32_WORK/ver.txt" cmb_Ver
wait "$watcher" || w32_fail "the version window did not open"
w32_read "$ver_title" "$W32_WORK/ver.now.txt"
lines_of "$W32_WORK/ver.txt" frm_Ver before >"$W32_WORK/ver.expected_first.txt"
w32_check - "$W32_WORK/ver.expected_first.txt" "$W32_WORK/ver.now.txt" state frm_Ver
mapfile -t sizes < <(awk '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] } print v["w"] "x" v["h"] "@" v["ms"] "ms" }' "$W32_WORK/ver.places.txt")
w32_log "the version window's outer sizes: ${sizes[*]}"
[ "${#sizes[@]}" -ge 2 ] || w32_fail "the version window was not seen growing: ${sizes[*]}"
cp "$W32_WORK/ver.now.txt" "$W32_WORK/ver.final.txt"
final_w=$(w32_field "$W32_WORK/ver.final.txt" '^window' w) final_h=$(w32_field "$W32_WORK/ver.final.txt" '^window' h)
# The definitions' play ends at the first steps of 100 twips past 5025 x 1950 on its own frame;
# the real frame differs, so the real size is held against the rule: past each limit by less
# than one step (and a pixel of rounding).
awk -v w="$final_w" -v h="$final_h" 'BEGIN { exit !(w > 5025 / 15 && w <= (5025 + 100) / 15 + 1 && h > 1950 / 15 && h <= (1950 + 100) / 15 + 1) }' \
  || w32_fail "the version window ends at ${final_w}x${final_h} px, not the first steps past 335x130"
client_x=$(w32_field "$W32_WORK/ver.final.txt" '^window' client_x) client_y=$(w32_field "$W32_WORK/ver.final.txt" '^window' client_y)
[ "$client_x" = $((2595 / 15)) ] && [ "$client_y" = $((2955 / 15)) ] \
  || w32_fail "the version window's client area is at $client_x,$client_y, not $((2595 / 15)),$((2955 / 15))"
lines_of "$W32_WORK/ver.txt" frm_Ver after >"$W32_WORK/ver.expected_final.txt"
w32_screenshot version_window
w32_check - "$W32_WORK/ver.expected_final.txt" "$W32_WORK/ver.final.txt" all frm_Ver
w32_click "$W32_WORK/ver.txt" Command1 "$ver_title" frm_Ver
w32_wait_gone "$ver_title"
w32_log "version window: grew from ${sizes[0]%@*} to ${final_w}x${final_h}, client at $client_x,$client_y, closed by OK"

# The explanation window from each page.
for page in time count; do
  file="$W32_WORK/exp_$page.txt"
  [ "$page" = count ] && w32_do "$file" tab:1 && w32_settle
  w32_click "$file" "cmb_exp_${page^}"
  w32_wait "$exp_title" 10
  sleep 0.3
  w32_read "$exp_title" "$W32_WORK/exp_$page.real.txt"
  w32_screenshot "explanation_$page"
  lines_of "$file" frm_Exp >"$W32_WORK/exp_$page.expected.txt"
  w32_check - "$W32_WORK/exp_$page.expected.txt" "$W32_WORK/exp_$page.real.txt" all frm_Exp
  w32_click "$file" Command1 "$exp_title" frm_Exp
  w32_wait_gone "$exp_title"
  w32_log "explanation window from the $page page: its panel and texts as defined, closed"
done
cmp -s "$W32_WORK/exp_time.real.txt" "$W32_WORK/exp_count.real.txt" && w32_fail "both pages open the same explanation"

w32_click "$W32_WORK/ver.txt" cmb_Close
w32_wait_exit 15 || w32_fail "Quit did not end the game"
[ "$W32_EXIT_STATUS" = 0 ] || w32_fail "the game ended with status $W32_EXIT_STATUS"
w32_nothing_left
w32_done
