#!/usr/bin/env bash
# The real program with a real screen reader: Debian's Orca under the test's own Xvfb, openbox,
# session bus and accessibility bus, its speech taken from its debug log (--debug-file; no speech
# server is needed, Orca logs what it would say). The keyboard alone plays as a blind player
# plays: the pages switched, a target and an amplification value picked, both measurements
# played to their records, with a Space pressed 100 ms after each record opened, and both small
# windows opened. What Orca said is held to a table of expected lines, never to percentages or
# timings. A running Orca of this user makes Orca refuse to start: the test then skips (77).
# Usage: orca_e2e.sh TAPPALOO_BINARY [OUTPUT_DIRECTORY]
set -u
here=$(dirname "$0")
# A private session bus and home, ended with the script: Orca and the bus write their settings
# and caches under the output folder, never into the caller's home.
if [ -z "${TAPPALOO_E2E_SESSION_BUS:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "e2e: FAILED: dbus-run-session is missing: run scripts/setup --test" >&2; exit 1; }
  work=${2:-$(mktemp -d)}
  mkdir -p "$work/home" "$work/runtime"
  chmod 700 "$work/runtime"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
  export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 LC_ALL=C.UTF-8
  TAPPALOO_E2E_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$1" "$work"
fi
source "$here/tappaloo_lib.sh"
e2e_begin "$@"
test_need orca

# Another Orca of this user (pgrep -u, as Orca itself looks) makes Orca refuse to start; it is
# not ours to end.
if pgrep -u "$(id -u)" -x orca >/dev/null; then
  echo "e2e: SKIPPED: another Orca of this user is running, and Orca refuses to start beside it"
  exit 77
fi

e2e_start_display 1024x768
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
  test_fail "the accessibility bus did not start"

log="$E2E_WORK/orca.log"
rm -f "$log"
# Orca writes its log through a buffer; its customizations (Python, loaded from the preferences
# folder at start) make it write every line at once, so that the test can follow it.
mkdir -p "$E2E_WORK/orca_prefs"
cat >"$E2E_WORK/orca_prefs/orca-customizations.py" <<'PYTHON'
from orca import debug
if debug.debugFile:
    debug.debugFile.reconfigure(line_buffering=True)
PYTHON
orca -d speech -d braille -u "$E2E_WORK/orca_prefs" --debug-file "$log" >"$E2E_WORK/orca.out" 2>&1 &
orca_pid=$!
E2E_PIDS+=("$orca_pid")

# spoken: what Orca has said so far, one utterance a line.
spoken() {
  sed -n "s/^[0-9:.]* - SPEECH OUTPUT: '\(.*\)' *{.*$/\1/p" "$log" 2>/dev/null
}
# wait_said PATTERN [SECONDS]: waits until Orca has said a line matching the extended regular
# expression since the current step began (line $from of what it said).
wait_said() {
  local pattern=$1 seconds=${2:-15}
  for _ in $(seq $((seconds * 10))); do
    spoken | tail -n +"$((from + 1))" | grep -Eq -- "$pattern" && return 0
    sleep 0.1
  done
  return 1
}
for _ in $(seq 300); do
  grep -q "Another screen reader process is already running" "$E2E_WORK/orca.out" && {
    echo "e2e: SKIPPED: Orca refused to start: another screen reader of this user runs: $(head -1 "$E2E_WORK/orca.out")"
    exit 77
  }
  kill -0 "$orca_pid" 2>/dev/null || test_fail "Orca ended at its start: $(tail -3 "$E2E_WORK/orca.out")"
  grep -q "ORCA: Starting registry" "$log" 2>/dev/null && break
  sleep 0.1
done
grep -q "ORCA: Starting registry" "$log" || test_fail "Orca did not start (its log: $log)"

from=0
e2e_open_main_window
read -r main_x main_y _ _ < <(e2e_client_geometry "$E2E_MAIN")
test_log "main window at $main_x,$main_y"

failures=0
table="$E2E_WORK/table.txt"
: >"$table"
# step NAME PATTERN KEYS...: presses the keys (xdotool names) into the focused window, waits for
# Orca to say a line matching PATTERN (an extended regular expression) and writes the row: the
# step, what was expected and what Orca said that matched. A step without keys looks at what was
# said since the step before it began.
step() {
  local name=$1 pattern=$2 said
  shift 2
  if [ $# -gt 0 ]; then
    from=$(spoken | wc -l)
    xdotool key --delay 150 "$@"
  fi
  if wait_said "$pattern"; then
    said=$(spoken | tail -n +"$((from + 1))" | grep -E -- "$pattern" | head -n 1)
    printf '%-20s %-40s | %s\n' "$name" "$pattern" "$said" | tee -a "$table"
  else
    said=$(spoken | tail -n +"$((from + 1))" | tr '\n' '|')
    printf '%-20s %-40s | MISSING; said: %s\n' "$name" "$pattern" "$said" | tee -a "$table"
    failures=$((failures + 1))
  fi
}

# tab_to PATTERN [KEY]: moves the focus with Tab (or KEY) until Orca says PATTERN; the path there
# is not part of the table.
tab_to() {
  local pattern=$1 key=${2:-Tab}
  for _ in $(seq 12); do
    from=$(spoken | wc -l)
    xdotool key "$key"
    wait_said "$pattern" 3 && return 0
  done
  echo "e2e: the focus never reached \"$pattern\"" | tee -a "$table"
  failures=$((failures + 1))
}

# record_kept PATTERN: the record message is up; a Space 100 ms after it opened leaves it there,
# Orca reads it once, and Return closes it once the keys count again.
record_kept() {
  local pattern=$1 box count
  box=$(e2e_wait_message_box 20) || { echo "record box: MISSING" | tee -a "$table"; failures=$((failures + 1)); return; }
  wait_said "$pattern" 10
  sleep 0.3
  if e2e_window_gone "$box"; then
    echo "record box: closed by the Space pressed 100 ms after it opened" | tee -a "$table"
    failures=$((failures + 1))
    return
  fi
  count=$(spoken | tail -n +"$((from + 1))" | grep -Ec -- "$pattern")
  printf '%-20s %-40s | said %s time(s), still on screen after the Space\n' "record once" "$pattern" "$count" | tee -a "$table"
  [ "$count" = 1 ] || failures=$((failures + 1))
  e2e_box_keys_count
  xdotool key Return
  e2e_wait_gone "$box" 5 || { echo "record box: Return did not close it after 500 ms" | tee -a "$table"; failures=$((failures + 1)); }
}

step "start"               "^バージョン情報 push button"
# The tab row, its name and the page in front; the page keys as the platform's tab controls.
step "tab row"             "^タイムアタック page tab"                       Tab Tab
step "ctrl+tab"            "^カウントアタック page tab"                     ctrl+Tab
step "ctrl+shift+tab"      "^タイムアタック page tab"                       ctrl+shift+Tab
step "ctrl+page down"      "^カウントアタック page tab"                     ctrl+Next
step "ctrl+page up"        "^タイムアタック page tab"                       ctrl+Prior
# The time attack: the target list read with its entry, a target picked with Down and Up.
step "toggle"              "^設定完了！ push button"                        Tab
step "target list"         "^設定値： combo box"                            Tab
step "target down"         "^10\.$"                                         Down
step "target down again"   "^20\.$"                                         Down
step "target up"           "^10\.$"                                         Up
step "toggle new caption"  "^再設定！ push button"                           shift+Tab space
# The remaining count with the click button: on focus, and when the player asks (where am I).
step "click button"        "^CLICK! push button"                            Tab
step "remaining on focus"  "^残り回数 10\.$"
step "remaining asked"     "^CLICK! push button 残り回数 6\.$"              space space space space KP_Enter
# The last clicks; the Space after the tenth lands 100 ms after the record opened.
from=$(spoken | wc -l)
xdotool key --delay 100 space space space space space space space
record_kept "あなたの記録は [0-9.]+Sec\. です。"
# The explanation window of the time attack, read when it opens, and closed with its button.
tab_to "^説明 push button"
step "explanation window"  "指定した回数を、何秒間でクリックし終えるかを測定します。"  space
step "explanation close"   "^CLOSE push button"
xdotool key space
# The count attack: an amplification value picked, played to its end at ten presses a second.
step "count page"          "^カウントアタック page tab"                     ctrl+Tab
tab_to "増幅値"
step "amplification down"  "10"                                             Down
step "amplification down"  "20"                                             Down
step "count toggle"        "^設定完了！ push button"                        Tab
step "count toggle caption" "^再設定！ push button"                          space
tab_to "^CLICK! push button" shift+Tab
step "total on focus"      "^合計 クリック総回数\.$"
step "total asked"         "^CLICK! push button 合計 [0-9]+\.$"             space space space KP_Enter
from=$(spoken | wc -l)
for _ in $(seq 80); do
  [ -n "$(e2e_message_box)" ] && break
  xdotool key space
  sleep 0.1
done
xdotool key space
record_kept "あなたの記録は [0-9]+回 です。"
# The version window: its caption and texts read when it opens.
tab_to "^バージョン情報 push button"
step "version window"      "^バージョン情報 dialog Tappaloo Version 1\.10\.$"  space
step "version texts"       "^© Tappaloo by Tappaloo .*Mail Address: tappaloo@example\.org"
xdotool key space

test_log "what Orca said in all (the record lines and any percentage):"
spoken | grep -nE "あなたの記録は|percent" | tee "$E2E_WORK/records.txt"
if spoken | grep -qi "percent"; then
  echo "e2e: Orca read a bar as a percentage" | tee -a "$table"
  failures=$((failures + 1))
fi
kill -0 "$E2E_APP_PID" 2>/dev/null || test_fail "the program ended during the test"
[ "$failures" = 0 ] || test_fail "$failures of the expected lines were not said as expected (the table: $table, Orca's log: $log)"
echo "e2e: Orca says what a blind player needs"
