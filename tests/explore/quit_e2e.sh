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
app=$1
out=${2:-$(mktemp -d)}
mkdir -p "$out"
E2E_WORK=$out
source "$(dirname "$0")/../e2e/e2e_lib.sh"

main_title="Tappaloo!  - Version 1.10"
version_title="バージョン情報"
# Places in twips from the main window's client area.
combo6=(5587 3390)
toggle=(5227 3847)
click_button=(1447 3727)
count_tab=(4871 150)
combo3=(1627 4230)
setting2=(3727 4207)
start2=(4987 2287)
version_button=(7327 3787)
ok_button=(4387 307) # in the version window

# A real click on the close button at the right end of the window's title bar.
click_close_box() {
  local window=$1 x y w h left right top bottom
  read -r x y w h < <(e2e_client_geometry "$window")
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | tr -dc '0-9 ' | tr -s ' ')
  xdotool mousemove $((x + w + right - 12)) $((y - top / 2)) click 1
}

start() {
  e2e_start_app "$app"
  win=$(e2e_wait_window "$E2E_APP_PID" "$main_title") || e2e_fail "$1: the main window did not open"
  e2e_wait_drawn "$win" || e2e_fail "$1: the main window was not drawn"
}

expect_end() {
  e2e_wait_exit "$E2E_APP_PID" 10 || e2e_fail "$1: the close box did not end the program"
  [ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "$1: the program ended with status $E2E_EXIT_STATUS"
  [ ! -s "$E2E_WORK/app.log" ] || e2e_fail "$1: the program wrote: $(head -c 500 "$E2E_WORK/app.log")"
  e2e_log "$1: ended with status 0, nothing written"
}

expect_running() {
  sleep 0.5
  kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "$1: the close box got through to the blocked window"
}

run_stopwatch() {
  e2e_click_twips "$win" "${combo6[@]}"
  sleep 0.5
  xdotool key Home Return
  sleep 0.3
  e2e_click_twips "$win" "${toggle[@]}"
  sleep 0.3
  e2e_click_twips "$win" "${click_button[@]}"
  sleep 0.5
}

run_gauge() {
  e2e_click_twips "$win" "${count_tab[@]}"
  sleep 0.3
  e2e_click_twips "$win" "${combo3[@]}"
  xdotool type --delay 20 200
  e2e_click_twips "$win" "${setting2[@]}"
  sleep 0.3
  e2e_click_twips "$win" "${start2[@]}"
  sleep 0.5
}

message_window() {
  xdotool search --all --onlyvisible --pid "$E2E_APP_PID" --name '^Tappaloo$' 2>/dev/null | head -n 1
}

# Qt notes a missing runtime directory on its output; the program itself writes nothing.
export XDG_RUNTIME_DIR="$out/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

e2e_start_display

start right_after_start
click_close_box "$win"
expect_end right_after_start

start while_the_stopwatch_runs
run_stopwatch
e2e_screenshot "$out/stopwatch_running.png"
click_close_box "$win"
expect_end while_the_stopwatch_runs

start while_the_gauge_runs
run_gauge
e2e_screenshot "$out/gauge_running.png"
click_close_box "$win"
expect_end while_the_gauge_runs

start while_the_version_window_is_up
run_stopwatch
e2e_click_twips "$win" "${version_button[@]}"
ver=$(e2e_wait_window "$E2E_APP_PID" "$version_title" 10) || e2e_fail "the version window did not open"
sleep 0.5
click_close_box "$win"
expect_running while_the_version_window_is_up
e2e_window_gone "$ver" && e2e_fail "the version window went away"
e2e_screenshot "$out/version_window_up.png"
e2e_click_twips "$ver" "${ok_button[@]}"
for _ in $(seq 50); do e2e_window_gone "$ver" && break; sleep 0.1; done
e2e_window_gone "$ver" || e2e_fail "OK did not close the version window"
sleep 0.3
e2e_screenshot "$out/version_window_closed.png"
click_close_box "$win"
expect_end while_the_version_window_is_up

start while_a_count_attack_message_is_up
run_stopwatch
e2e_click_twips "$win" "${count_tab[@]}"
sleep 0.3
e2e_click_twips "$win" "${setting2[@]}" # the field is empty
box=""
for _ in $(seq 50); do box=$(message_window); [ -n "$box" ] && break; sleep 0.1; done
[ -n "$box" ] || e2e_fail "the count attack's message did not come up"
click_close_box "$win"
expect_running while_a_count_attack_message_is_up
e2e_screenshot "$out/message_up.png"
e2e_key "$box" Return
for _ in $(seq 50); do e2e_window_gone "$box" && break; sleep 0.1; done
e2e_window_gone "$box" || e2e_fail "Return did not close the message"
sleep 0.3
click_close_box "$win"
expect_end while_a_count_attack_message_is_up

e2e_log "passed; screenshots in $out"
