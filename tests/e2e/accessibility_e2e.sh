#!/usr/bin/env bash
# The real program as a screen reader reads it: under Xvfb, on a session bus of its own with the
# AT-SPI registry, read by Debian's python3-pyatspi. Prints the tree of both pages and checks
# names, roles, values and label relations, then drives a count attack through the reader, whose
# locked amplification field refuses the text the reader sets.
# Usage: accessibility_e2e.sh TAPPALOO_BINARY [OUTPUT_DIRECTORY]
set -u
here=$(dirname "$0")
# A private session bus, ended with the script.
if [ -z "${TAPPALOO_E2E_SESSION_BUS:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "e2e: FAILED: dbus-run-session is missing: run scripts/setup" >&2; exit 1; }
  TAPPALOO_E2E_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$here/tappaloo_lib.sh"
e2e_begin "$@"
python=/usr/bin/python3
"$python" -c "import pyatspi" 2>/dev/null || test_fail "python3-pyatspi is missing: run scripts/setup"
[ -x /usr/libexec/at-spi-bus-launcher ] || test_fail "at-spi2-core is missing: run scripts/setup"

E2E_NO_WINDOW_MANAGER=1 e2e_start_display 1024x768
# What a screen reader does when it starts: it switches the desktop's accessibility on, which
# starts the accessibility bus and its registry.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
  test_fail "the accessibility bus did not start"

e2e_start_app "$E2E_APP"
window=$(e2e_wait_window "$E2E_APP_PID" "$E2E_MAIN_TITLE") || test_fail "the main window did not appear"
e2e_wait_drawn "$window" || test_fail "the main window was not drawn"

"$python" "$here/atspi_reader.py" check | tee "$E2E_WORK/reader.txt"
[ "${PIPESTATUS[0]}" = 0 ] || test_fail "the reader's checks failed (the tree read is in $E2E_WORK/reader.txt)"
kill -0 "$E2E_APP_PID" 2>/dev/null || test_fail "the program ended during the count attack"
echo "e2e: the program reads as a screen reader needs it"
