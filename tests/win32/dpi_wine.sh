#!/usr/bin/env bash
# The main window moved to a monitor of 144 dpi and back: every control is laid out again at
# twips × 144 ÷ 1440 within the tolerances of the 96 dpi checks (both pages, the count page
# reached there with a real click on its tab), the client area grows with it, and back at 96 dpi
# every window has its first place and size again, to the pixel. After each change nothing of the
# layout before is left on the screen.
#
# Wine 8 has one dpi for every monitor (its LogPixels; per-monitor dpi came to Wine later), so no
# move between monitors can bring the message: the driver sends WM_DPICHANGED itself, with the
# new dpi in wParam and the suggested rectangle in lParam, as Windows does after such a move.
#
#   dpi_wine.sh TAPPALOO.exe UI_DRIVER.exe EXPECTED_WINDOWS.exe WINE_DIR WORK_DIR
set -u
source "$(dirname "$0")/win32_lib.sh"
w32_begin "$@"

file="$W32_WORK/dpi.road.txt"
w32_expect "$file" tab:1 tab:0

# drawn_as_afresh NAME: what the window shows now is what it draws when all of it is drawn
# afresh: nothing of the layout before is left on the screen.
drawn_as_afresh() {
  local x y w h differ
  w32_read "$W32_MAIN_TITLE" "$W32_WORK/$1.place.txt"
  x=$(w32_field "$W32_WORK/$1.place.txt" '^window' x) y=$(w32_field "$W32_WORK/$1.place.txt" '^window' y)
  w=$(w32_field "$W32_WORK/$1.place.txt" '^window' w) h=$(w32_field "$W32_WORK/$1.place.txt" '^window' h)
  import -window root -crop "${w}x$h+$x+$y" +repage "$W32_WORK/$1.png"
  w32_driver redraw "$W32_MAIN_TITLE" || w32_fail "cannot redraw the window"
  w32_settle
  import -window root -crop "${w}x$h+$x+$y" +repage "$W32_WORK/$1.afresh.png"
  differ=$(compare -metric AE "$W32_WORK/$1.png" "$W32_WORK/$1.afresh.png" "$W32_WORK/$1.diff.png" 2>&1 >/dev/null) || true
  [ "$differ" = 0 ] || w32_fail "$1: $differ pixels differ from the window drawn afresh (see $1.diff.png)"
}
# change_dpi TO: the window told that it is on a monitor of TO dpi now.
change_dpi() {
  w32_driver dpi "$W32_MAIN_TITLE" "$W32_DPI" "$1" >&2 || w32_fail "WM_DPICHANGED to $1 dpi"
  W32_DPI=$1
  w32_settle
}
# client_size_fits READ: the client area is the form's twips at W32_DPI, within 1 px.
client_size_fits() {
  local w h cw ch
  w=$(w32_field "$file" '^form name=frm_Main ' w) h=$(w32_field "$file" '^form name=frm_Main ' h)
  cw=$(w32_field "$1" '^window' client_w) ch=$(w32_field "$1" '^window' client_h)
  awk -v w="$w" -v h="$h" -v cw="$cw" -v ch="$ch" -v dpi="$W32_DPI" 'BEGIN {
      d1 = cw - w * dpi / 1440; d2 = ch - h * dpi / 1440
      exit !(d1 <= 1 && d1 >= -1 && d2 <= 1 && d2 >= -1) }' \
    || w32_fail "the client area is ${cw}x$ch at $W32_DPI dpi, not the form's ${w}x$h twips"
}
# layout READ: every window's class, place and size, the main window's first. The tab control's
# own scroll arrows are left out: it keeps them hidden while its tabs fit, and places them itself.
layout() {
  awk '/ class=msctls_updown32 .* visible=0 / { next }
    $1 == "window" || $1 == "control" || $1 == "tab" {
      line = $1
      for (i = 2; i <= NF; i++) if ($i ~ /^(class|x|y|w|h|client_[xywh]|index)=/) line = line " " $i
      print line }' "$1"
}

w32_start
w32_wait "$W32_MAIN_TITLE"
w32_read "$W32_MAIN_TITLE" "$W32_WORK/96.txt"
w32_check "$file" 0 "$W32_WORK/96.txt"
client_size_fits "$W32_WORK/96.txt"

change_dpi 144
drawn_as_afresh 144.0
w32_read "$W32_MAIN_TITLE" "$W32_WORK/144.0.txt"
w32_check "$file" 0 "$W32_WORK/144.0.txt"
client_size_fits "$W32_WORK/144.0.txt"
w32_do "$file" tab:1
w32_settle
w32_read "$W32_MAIN_TITLE" "$W32_WORK/144.1.txt"
w32_check "$file" 1 "$W32_WORK/144.1.txt"
w32_do "$file" tab:0
w32_settle
w32_read "$W32_MAIN_TITLE" "$W32_WORK/144.2.txt"
w32_check "$file" 2 "$W32_WORK/144.2.txt"

change_dpi 96
drawn_as_afresh 96.again
w32_read "$W32_MAIN_TITLE" "$W32_WORK/96.again.txt"
w32_check "$file" 2 "$W32_WORK/96.again.txt"
if ! diff <(layout "$W32_WORK/96.txt") <(layout "$W32_WORK/96.again.txt") >"$W32_WORK/96.diff"; then
  cat "$W32_WORK/96.diff" >&2
  w32_fail "back at 96 dpi the windows are not where they were"
fi
w32_click "$file" cmb_Close
w32_wait_exit 15 || w32_fail "Quit did not end the game"
w32_nothing_left
w32_done
