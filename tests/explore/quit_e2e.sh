#!/usr/bin/env bash
# Quitting the real program with the close box that openbox draws, under Xvfb: a real click on
# the main window's close button ends the program with status 0 and nothing on its output, right
# after start, while the stopwatch runs and while the gauge runs. While the version window or a
# message box of the count attack is up (with the stopwatch running on the time attack), Qt
# drops the window manager's close request for the blocked main window: the program goes on,
# and the same close box ends it once the window or box has been closed.
#
#   quit_e2e.sh PATH/TO/tappaloo [OUTPUT_DIR]
set -u
source "$(dirname "$0")/../e2e/tappaloo_lib.sh"
e2e_begin "$@"

# A real click on the close button at the right end of the window's title bar.
click_close_box() {
  local window=$1 x y w h left right top bottom
  read -r x y w h < <(e2e_client_geometry "$window")
  read -r left right top bottom < <(e2e_frame_extents "$window")
  xdotool mousemove $((x + w + right - 12)) $((y - top / 2)) click 1
}

expect_end() {
  e2e_wait_exit "$E2E_APP_PID" 10 || test_fail "$1: the close box did not end the program"
  [ "$E2E_EXIT_STATUS" = 0 ] || test_fail "$1: the program ended with status $E2E_EXIT_STATUS"
  [ ! -s "$E2E_WORK/app.log" ] || test_fail "$1: the program wrote: $(head -c 500 "$E2E_WORK/app.log")"
  test_log "$1: ended with status 0, nothing written"
}

expect_running() {
  sleep 0.5
  kill -0 "$E2E_APP_PID" 2>/dev/null || test_fail "$1: the close box got through to the blocked window"
}

run_stopwatch() {
  e2e_set_time_target Home
  e2e_click_px "$E2E_MAIN" "${time_click[@]}"
  sleep 0.5
}

run_gauge() {
  e2e_click_px "$E2E_MAIN" "${count_tab[@]}"
  sleep 0.3
  e2e_click_px "$E2E_MAIN" "${count_value[@]}"
  xdotool type --delay 20 200
  e2e_click_px "$E2E_MAIN" "${count_toggle[@]}"
  sleep 0.3
  e2e_click_px "$E2E_MAIN" "${count_click[@]}"
  sleep 0.5
}

# Qt notes a missing runtime directory on its output; the program itself writes nothing.
export XDG_RUNTIME_DIR="$E2E_WORK/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

e2e_start_display

e2e_open_main_window right_after_start
click_close_box "$E2E_MAIN"
expect_end right_after_start

e2e_open_main_window while_the_stopwatch_runs
run_stopwatch
e2e_screenshot "$E2E_WORK/stopwatch_running.png"
click_close_box "$E2E_MAIN"
expect_end while_the_stopwatch_runs

e2e_open_main_window while_the_gauge_runs
run_gauge
e2e_screenshot "$E2E_WORK/gauge_running.png"
click_close_box "$E2E_MAIN"
expect_end while_the_gauge_runs

e2e_open_main_window while_the_version_window_is_up
run_stopwatch
e2e_click_px "$E2E_MAIN" "${version_button[@]}"
ver=$(e2e_wait_window "$E2E_APP_PID" "$E2E_VERSION_TITLE" 10) || test_fail "the version window did not open"
sleep 0.5
click_close_box "$E2E_MAIN"
expect_running while_the_version_window_is_up
e2e_window_gone "$ver" && test_fail "the version window went away"
e2e_screenshot "$E2E_WORK/version_window_up.png"
e2e_click_px "$ver" "${version_ok[@]}"
e2e_wait_gone "$ver" || test_fail "OK did not close the version window"
sleep 0.3
e2e_screenshot "$E2E_WORK/version_window_closed.png"
click_close_box "$E2E_MAIN"
expect_end while_the_version_window_is_up

e2e_open_main_window while_a_count_attack_message_is_up
run_stopwatch
e2e_click_px "$E2E_MAIN" "${count_tab[@]}"
sleep 0.3
e2e_click_px "$E2E_MAIN" "${count_toggle[@]}" # the field is empty
box=$(e2e_wait_message_box) || test_fail "the count attack's message did not come up"
click_close_box "$E2E_MAIN"
expect_running while_a_count_attack_message_is_up
e2e_screenshot "$E2E_WORK/message_up.png"
e2e_box_keys_count
e2e_key "$box" Return
e2e_wait_gone "$box" || test_fail "Return did not close the message"
sleep 0.3
click_close_box "$E2E_MAIN"
expect_end while_a_count_attack_message_is_up

test_log "passed; screenshots in $E2E_WORK"
