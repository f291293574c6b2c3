#!/usr/bin/env bash
# The real program's start-up. Without a graphical session it says so in one line and ends with
# status 1 (no abort): with no DISPLAY and no WAYLAND_DISPLAY, with a DISPLAY that names no
# server, with a WAYLAND_DISPLAY whose compositor is not there, and also when asked for another
# platform on the command line. An explicit
# QT_QPA_PLATFORM still counts: offscreen starts with no display at all. Qt's own command-line
# options change nothing: started with -reverse -style fusion (and -platform, -geometry), the
# main window is the one started without them, pixel for pixel and at the same place.
# Usage: start_up_e2e.sh TAPPALOO_BINARY [DIRECTORY_FOR_SCREENSHOTS]
set -u
source "$(dirname "$0")/../e2e/tappaloo_lib.sh"
e2e_begin "$@"

message="tappaloo: no graphical display found (DISPLAY/WAYLAND_DISPLAY); start it from a desktop session"

# A display number with no server: neither a socket nor a lock file.
missing=""
for n in $(seq 4711 4799); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then missing=$n; break; fi
done
[ -n "$missing" ] || test_fail "no free display number to stand for a missing display"

# expect_no_display CASE [VARIABLE=VALUE...] [-- ARGUMENTS...]: the program, in an environment
# with no session but the variables given, prints the one line and ends with status 1.
expect_no_display() {
  local case=$1 variables=() arguments=() status output
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do variables+=("$1"); shift; done
  [ $# -gt 0 ] && shift && arguments=("$@")
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${variables[@]}" \
    "$E2E_APP" "${arguments[@]}" >"$E2E_WORK/no_display.log" 2>&1
  status=$?
  output=$(cat "$E2E_WORK/no_display.log")
  [ "$status" = 1 ] || test_fail "$case: status $status, not 1: $output"
  [ "$output" = "$message" ] || test_fail "$case: the program said \"$output\""
  test_log "$case: the one line, status 1"
}

expect_no_display "no DISPLAY, no WAYLAND_DISPLAY"
expect_no_display "DISPLAY=:$missing, which does not exist" "DISPLAY=:$missing"
expect_no_display "an explicit xcb with DISPLAY=:$missing" "DISPLAY=:$missing" QT_QPA_PLATFORM=xcb
expect_no_display "-platform offscreen on the command line" -- -platform offscreen

# Wayland sessions without a compositor to talk to: WAYLAND_DISPLAY naming no socket, and a
# socket whose compositor is gone (bound, never listened on: it refuses every connection).
runtime="$E2E_WORK/runtime"
mkdir -p "$runtime" && chmod 700 "$runtime"
rm -f "$runtime/wayland-dead"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$runtime/wayland-dead" \
  || test_fail "could not make a dead Wayland socket"
expect_no_display "WAYLAND_DISPLAY with no compositor" "XDG_RUNTIME_DIR=$runtime" WAYLAND_DISPLAY=wayland-none
expect_no_display "a dead Wayland socket" "XDG_RUNTIME_DIR=$runtime" WAYLAND_DISPLAY=wayland-dead
expect_no_display "a dead Wayland socket and DISPLAY=:$missing" "XDG_RUNTIME_DIR=$runtime" WAYLAND_DISPLAY=wayland-dead "DISPLAY=:$missing"
expect_no_display "an explicit wayland with a dead socket" "XDG_RUNTIME_DIR=$runtime" WAYLAND_DISPLAY=wayland-dead QT_QPA_PLATFORM=wayland

# Offscreen, asked for by the environment, needs no display: the program runs until it is ended.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen timeout 3 "$E2E_APP" >"$E2E_WORK/offscreen.log" 2>&1
status=$?
[ "$status" = 124 ] || test_fail "offscreen: the program ended with status $status: $(cat "$E2E_WORK/offscreen.log")"
! grep -qF "$message" "$E2E_WORK/offscreen.log" || test_fail "offscreen: the program found no display"
test_log "QT_QPA_PLATFORM=offscreen: runs with no display"

# shoot_main_window NAME [ARGUMENTS...]: the main window's client area, started with the
# arguments, to NAME.png; its place and size to NAME.geometry. Quit ends the program.
shoot_main_window() {
  local name=$1 x y w h
  shift
  e2e_start_app "$E2E_APP" "$@"
  E2E_MAIN=$(e2e_wait_window "$E2E_APP_PID" "$E2E_MAIN_TITLE") || test_fail "$name: the main window did not open: $(cat "$E2E_WORK/app.log")"
  e2e_wait_drawn "$E2E_MAIN" || test_fail "$name: the main window was not drawn"
  read -r x y w h < <(e2e_client_geometry "$E2E_MAIN")
  echo "$x $y $w $h" >"$E2E_WORK/$name.geometry"
  e2e_screenshot "$E2E_WORK/screen.png"
  e2e_crop "$E2E_WORK/screen.png" "$x" "$y" "$w" "$h" "$E2E_WORK/$name.png"
  e2e_click_px "$E2E_MAIN" "${close_main[@]}" # Quit
  e2e_wait_exit "$E2E_APP_PID" 10 || test_fail "$name: Quit did not end the program"
  [ "$E2E_EXIT_STATUS" = 0 ] || test_fail "$name: the program ended with status $E2E_EXIT_STATUS"
}

# No window manager: its start-up popup could lie over the first window.
E2E_NO_WINDOW_MANAGER=1 e2e_start_display 1024x768
shoot_main_window plain
shoot_main_window with_qt_options -reverse -style fusion -platform offscreen -geometry 300x200+40+40
[ "$(cat "$E2E_WORK/with_qt_options.geometry")" = "$(cat "$E2E_WORK/plain.geometry")" ] \
  || test_fail "the window is at $(cat "$E2E_WORK/with_qt_options.geometry"), not $(cat "$E2E_WORK/plain.geometry")"
differ=$(e2e_differing_pixels "$E2E_WORK/plain.png" "$E2E_WORK/with_qt_options.png")
[ "$differ" = 0 ] || test_fail "with Qt's options, $differ pixels of the main window differ"
test_log "passed: no display gives the one line and status 1; Qt's options change nothing"
