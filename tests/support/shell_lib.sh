# What every test script and tool script shares: saying what happens, failing, the tools it
# needs, an Xvfb of its own, and the facts of the program's windows. Source it from bash:
#
#   TEST_LOG_NAME=e2e                      # the prefix of what is said ("e2e: ...")
#   source tests/support/shell_lib.sh
#   test_log "display $DISPLAY"
#   test_need Xvfb xdotool || ...          # fails the script when a tool is missing
#   test_fail "no main window"             # says why and ends the script with status 1
#   xvfb_start LOG_FILE [WIDTHxHEIGHT] [detached]   # sets XVFB_PID and XVFB_DISPLAY (":N")
#   xvfb_stop PID
#   facts_load FILE                        # KEY=VALUE lines into the array FACTS

test_log() { echo "${TEST_LOG_NAME:-test}: $*" >&2; }
test_fail() { echo "${TEST_LOG_NAME:-test}: FAILED: $*" >&2; exit 1; }

test_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || test_fail "$tool is missing: run scripts/setup --test"
  done
}

# xvfb_start LOG_FILE [WIDTHxHEIGHT] [detached]: an Xvfb on a display it picks itself
# (-displayfd), at 24 bits. Detached, it outlives the script that starts it (in a session of its
# own), and only xvfb_stop ends it.
xvfb_start() {
  local log=$1 size=${2:-1280x1024} fifo display="" launch=()
  test_need Xvfb
  [ "${3:-}" = detached ] && launch=(setsid)
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/displayfd.XXXXXX")
  mkfifo "$fifo"
  "${launch[@]}" Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >"$log" 2>&1 </dev/null &
  XVFB_PID=$!
  read -r -t 20 display <"$fifo" || { rm -f "$fifo"; test_fail "Xvfb did not start: $(cat "$log")"; }
  rm -f "$fifo"
  XVFB_DISPLAY=":$display"
}

# xvfb_stop PID: ends that Xvfb (only an Xvfb: its command line says so), waiting up to 5 s.
xvfb_stop() {
  local pid=$1
  [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q '^Xvfb ' || return 0
  kill "$pid" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
}

# facts_load FILE: the facts of the program's windows, as the build wrote them (window_facts.txt)
# (KEY=VALUE, one a line), into the associative array FACTS.
declare -gA FACTS
facts_load() {
  local key value
  [ -s "$1" ] || test_fail "no facts in $1"
  while IFS='=' read -r key value; do
    [ -n "$key" ] && FACTS[$key]=$value
  done <"$1"
}
