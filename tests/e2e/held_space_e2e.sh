#!/usr/bin/env bash
# A held Space on the focused click button of the real program, by real X key events: the X
# server's auto-repeat sends a release and a press with one timestamp every 40 ms, and the
# button must count one click however busy the machine is. Held for 1.2 s, idle and then with
# every CPU kept busy; the count attack's total is read through AT-SPI.
# Usage: held_space_e2e.sh TAPPALOO_BINARY [OUTPUT_DIRECTORY]
set -u
here=$(dirname "$0")
if [ -z "${TAPPALOO_E2E_SESSION_BUS:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "e2e: FAILED: dbus-run-session is missing: run scripts/setup" >&2; exit 1; }
  TAPPALOO_E2E_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$here/tappaloo_lib.sh"
e2e_begin "$@"
python=/usr/bin/python3
"$python" -c "import pyatspi" 2>/dev/null || test_fail "python3-pyatspi is missing: run scripts/setup"

E2E_NO_WINDOW_MANAGER=1 e2e_start_display 1024x768
xset -display "$DISPLAY" r on r rate 660 25 2>/dev/null
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
  test_fail "the accessibility bus did not start"

busy=()
stop_busy() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  busy=()
}

# hold_space LOAD: a fresh program, a count attack locked at 200 (a 6 s gauge), the focus moved
# onto its click button, Space held 1.2 s; prints the total the page shows.
hold_space() {
  local load=$1
  e2e_open_main_window
  e2e_click_px "$E2E_MAIN" "${count_tab[@]}"
  sleep 0.3
  e2e_click_px "$E2E_MAIN" "${count_value[@]}"
  xdotool type --delay 30 200
  e2e_click_px "$E2E_MAIN" "${count_toggle[@]}"
  sleep 0.3
  # From the toggle back over the disabled field, STOP and RESET to the click button.
  xdotool key --clearmodifiers shift+Tab
  sleep 0.3
  if [ "$load" = busy ]; then
    for _ in $(seq "$(nproc)"); do
      bash -c 'while :; do :; done' &
      busy+=($!)
    done
    sleep 0.5
  fi
  xdotool keydown space
  sleep 1.2
  xdotool keyup space
  stop_busy
  sleep 0.5
  # The click total, the last label of the click-count frame.
  "$python" -c '
import sys; sys.path.insert(0, sys.argv[1])
import atspi_reader as r, pyatspi
app = r.program()
frame = r.find(app, pyatspi.ROLE_PANEL, "C L I C K 回数")
labels = [n.name for n, _ in r.walk(frame) if n.getRole() == pyatspi.ROLE_LABEL]
print(labels[-1])
' "$here"
  kill "$E2E_APP_PID" 2>/dev/null
  wait "$E2E_APP_PID" 2>/dev/null
}

trap 'stop_busy; e2e_stop_all' EXIT
idle=$(hold_space idle | tail -1)
loaded=$(hold_space busy | tail -1)
echo "e2e: Space held 1.2 s: $idle click(s) idle, $loaded click(s) with $(nproc) CPUs busy"
[ "$idle" = 1 ] || test_fail "a held Space gave $idle clicks on an idle machine"
[ "$loaded" = 1 ] || test_fail "a held Space gave $loaded clicks on a busy machine"
