#!/usr/bin/env bash
# The main window keeps its fixed size when something else resizes it: with no window manager,
# where a resize by another client (here xdotool; a compositor's X window manager, as sway's
# through XWayland, does the same) reaches the window at once and the window must take its size
# back, and under openbox, which is asked and keeps to the window's size hints. The program
# also picks X itself here: QT_QPA_PLATFORM is unset.
#
#   fixed_size_e2e.sh PATH/TO/tappaloo OUTPUT_DIR
set -u
source "$(dirname "$0")/tappaloo_lib.sh"
e2e_begin "$@"

# resize_and_check CASE: resizes the main window to 896 x 673 and waits for it to be back at
# its client size.
resize_and_check() {
  local case=$1 w h
  e2e_start_app env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$E2E_APP"
  E2E_MAIN=$(e2e_wait_window "$E2E_APP_PID" "$E2E_MAIN_TITLE") || test_fail "$case: the main window did not open"
  e2e_wait_drawn "$E2E_MAIN" || test_fail "$case: the main window was not drawn"
  read -r _ _ w h < <(e2e_client_geometry "$E2E_MAIN")
  [ "$w $h" = "${FACTS[frm_Main.client]}" ] || test_fail "$case: the main window's client area is ${w}x$h"
  # The window answers a resize at once: it is back at its size within 5 s, and stays there.
  xdotool windowsize "$E2E_MAIN" 896 673
  for _ in $(seq 50); do
    read -r _ _ w h < <(e2e_client_geometry "$E2E_MAIN")
    [ "$w $h" = "${FACTS[frm_Main.client]}" ] && break
    sleep 0.1
  done
  sleep 0.5
  read -r _ _ w h < <(e2e_client_geometry "$E2E_MAIN")
  [ "$w $h" = "${FACTS[frm_Main.client]}" ] || test_fail "$case: after a resize to 896x673 the main window is ${w}x$h"
  e2e_screenshot "$E2E_WORK/$case.png"
  test_log "$case: resized to 896x673, the main window is back at ${w}x$h"
  e2e_click_px "$E2E_MAIN" "${close_main[@]}" # Quit
  e2e_wait_exit "$E2E_APP_PID" 10 || test_fail "$case: Quit did not end the program"
  [ "$E2E_EXIT_STATUS" = 0 ] || test_fail "$case: the program ended with status $E2E_EXIT_STATUS"
}

E2E_NO_WINDOW_MANAGER=1 e2e_start_display 1024x768
resize_and_check no_window_manager
e2e_stop_all
E2E_NO_WINDOW_MANAGER=0 e2e_start_display 1024x768
resize_and_check openbox
test_log "passed: the main window keeps its size"
