# What the compositor tests share (sway_e2e.sh, weston_e2e.sh). Source it after tappaloo_lib.sh;
# the script defines window TITLE (where the program's window of that title is, as the
# compositor says; nothing when there is none) and shoot NAME X Y W H (a screenshot of that part
# of the screen to $E2E_WORK/NAME.png).
#
#   elapsed "$started"                     # seconds since date +%s.%N said started
#   wait_window TITLE                      # window TITLE once it has settled
#   wait_window_gone TITLE
#   version_window_checks MODE X Y W H SCREEN_WIDTH SCREEN_HEIGHT [LEFT TOP OUTER_W OUTER_H]
#                                          # the grown version window on the screen, at its size
#   version_window_drawn MODE NAME X Y W H SCREEN_WIDTH SCREEN_HEIGHT
#                                          # a screenshot NAME.png that shows it drawn there

# elapsed SINCE: seconds since date +%s.%N said SINCE.
elapsed() { awk -v since="$1" -v now="$(date +%s.%N)" 'BEGIN { printf "%.1f", now - since }'; }

# wait_window TITLE: prints window TITLE once it is up and has kept its place and size for half
# a second (a growing window has settled, or been placed anew); fails after 10 s.
wait_window() {
  local now last="" same=0
  for _ in $(seq 100); do
    now=$(window "$1")
    if [ -n "$now" ] && [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ $same -ge 5 ] && echo "$now" && return 0
    else
      same=0
    fi
    last=$now
    sleep 0.1
  done
  return 1
}

# wait_window_gone TITLE: waits until the program has no window of that title; fails after 10 s.
wait_window_gone() {
  for _ in $(seq 100); do
    [ -z "$(window "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}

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

# version_window_drawn MODE NAME X Y W H SCREEN_WIDTH SCREEN_HEIGHT: a screenshot of the whole
# screen, NAME.png, shows the version window drawn in its client area at X, Y, W x H: its red
# postal mark and its blue at-mark, colours that nothing else of the program's has. A compositor
# may show the screen's new picture a moment after it has placed a window anew (the window's
# frame empty, its picture still where it was): the screenshot is taken again until it shows
# the window, for 5 s.
version_window_drawn() {
  local mode=$1 name=$2 x=$3 y=$4 w=$5 h=$6 screen_width=$7 screen_height=$8 red blue
  local shot="$E2E_WORK/$name.png"
  for _ in $(seq 25); do
    shoot "$name" 0 0 "$screen_width" "$screen_height"
    red=$(convert "$shot" -crop "${w}x$h+$x+$y" +repage -fx 'r > 0.9 && g < 0.15 && b < 0.15' -format '%[fx:round(w*h*mean)]' info:)
    blue=$(convert "$shot" -crop "${w}x$h+$x+$y" +repage -fx 'b > 0.9 && r < 0.15 && g < 0.15' -format '%[fx:round(w*h*mean)]' info:)
    [ "$red" -ge 20 ] && [ "$blue" -ge 20 ] && return 0
    sleep 0.2
  done
  test_fail "$mode: the version window is not drawn at $x,$y ($red red and $blue blue pixels of its marks; $shot)"
}
