# What the compositor tests share (sway_e2e.sh, weston_e2e.sh). Source it after tappaloo_lib.sh:
#
#   elapsed "$started"                     # seconds since date +%s.%N said started
#   version_window_checks MODE X Y W H SCREEN_WIDTH SCREEN_HEIGHT [LEFT TOP OUTER_W OUTER_H]
#                                          # the grown version window on the screen, at its size
#   version_window_drawn MODE SHOT.png X Y W H   # its client area in a screenshot of the screen

# elapsed SINCE: seconds since date +%s.%N said SINCE.
elapsed() { awk -v since="$1" -v now="$(date +%s.%N)" 'BEGIN { printf "%.1f", now - since }'; }

# version_window_checks MODE X Y W H SCREEN_WIDTH SCREEN_HEIGHT [LEFT TOP OUTER_WIDTH OUTER_HEIGHT]:
# the version window, once grown, lies wholly on the screen and has its size. X Y W H is its
# client area; the outer window, where the test sees the frame around it (natively on weston the
# classic frame that the window draws itself), is LEFT TOP OUTER_WIDTH OUTER_HEIGHT.
version_window_checks() {
  local mode=$1 x=$2 y=$3 w=$4 h=$5 screen_width=$6 screen_height=$7
  local left=${8:-$2} top=${9:-$3} outer_width=${10:-} outer_height=${11:-}
  if [ -z "$outer_width" ]; then
    # A compositor reports no frame, natively (where the caption bar is its own) or through
    # XWayland: the growth reckons with the classic one (3 px borders, a 22 px caption bar).
    outer_width=$((w + 6)) outer_height=$((h + 25))
  fi
  [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + outer_width)) -le "$screen_width" ] \
    && [ $((top + outer_height)) -le "$screen_height" ] \
    || test_fail "$mode: the version window (${outer_width}x$outer_height at $left,$top) is not wholly on the ${screen_width}x$screen_height screen"
  # The growth ends at the first whole-pixel sizes above 5025 x 1950 twips, 336 x 131 (with the
  # classic frame a client area of 330 x 106); a pixel either way is the rounding's.
  [ "$outer_width" -ge 335 ] && [ "$outer_width" -le 337 ] && [ "$outer_height" -ge 130 ] && [ "$outer_height" -le 132 ] \
    || test_fail "$mode: the version window is ${outer_width}x$outer_height with its frame (client area ${w}x$h), not 336x131"
}

# version_window_drawn MODE SHOT.png X Y W H: the version window's client area at X, Y, W x H
# in a screenshot of the whole screen shows the window: the light face of a dialog (not the
# desktop behind an empty frame) with its dark texts on it.
version_window_drawn() {
  local mode=$1 shot=$2 x=$3 y=$4 w=$5 h=$6 light dark
  light=$(convert "$shot" -crop "${w}x$h+$x+$y" +repage -colorspace Gray -format '%[fx:round(100*mean)]' info:)
  dark=$(e2e_dark_pixels "$shot" "$x" "$y" "$w" "$h")
  [ "$light" -ge 60 ] && [ "$dark" -ge 1000 ] \
    || test_fail "$mode: the version window is not drawn at $x,$y (brightness $light %, $dark dark pixels; $shot)"
}
