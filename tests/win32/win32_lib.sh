# The helpers of the Windows program's window tests under Wine. Source this file from a bash
# test script, which CTest calls with the programs and folders below:
#
#   source tests/win32/win32_lib.sh
#   w32_begin "$@"            # TAPPALOO.exe UI_DRIVER.exe EXPECTED_WINDOWS.exe WINE_DIR WORK_DIR
#   w32_expect road.txt STEP...          # the definitions' state at each step (expected_windows)
#   w32_start                            # the game, in the shared prefix and display: W32_PID
#   w32_wait "$W32_MAIN_TITLE"           # until its main window is up
#   w32_read "$W32_MAIN_TITLE" now.txt   # the window as ui_driver reads it
#   w32_check road.txt 3 now.txt [state] # holds it against step 3 of road.txt
#   w32_do road.txt click:Command7       # the step done with real X input (xdotool)
#   w32_done                             # at the end: fails if any window differed
#
# Real input: every click and key goes through the X server (xdotool uses XTest) to the Wine
# window, as a player's would; the driver only reads (except where a test sends WM_SETTEXT or
# CB_SETCURSEL on purpose, as another program could).

source "$(dirname "${BASH_SOURCE[0]}")/../wine/wine_lib.sh"

W32_MAIN_TITLE="Tappaloo!  - Version 1.10"
W32_BOX_TITLE="Tappaloo"
W32_PID=""
W32_DPI=96

w32_log() { echo "win32: $*" >&2; }
w32_fail() { echo "win32: FAILED: $*" >&2; exit 1; }

w32_begin() {
  [ $# -ge 5 ] || w32_fail "usage: $0 TAPPALOO.exe UI_DRIVER.exe EXPECTED_WINDOWS.exe WINE_DIR WORK_DIR"
  W32_APP=$1 W32_DRIVER=$2 W32_EXPECTED=$3 W32_WINE_DIR=$4 W32_WORK=$5
  mkdir -p "$W32_WORK"
  rm -f "$W32_WORK"/*.txt
  wine_need xdotool
  wine_use "$W32_WINE_DIR"
  [ -n "${DISPLAY:-}" ] || w32_fail "no shared display: run the test through ctest (fixture wine)"
  trap w32_stop EXIT
}

# On the way out, whatever happened: the game ended by its id, then the server left to end.
w32_stop() {
  if [ -n "$W32_PID" ] && kill -0 "$W32_PID" 2>/dev/null; then
    kill "$W32_PID" 2>/dev/null
    sleep 1
    kill -9 "$W32_PID" 2>/dev/null
  fi
  timeout 20 wineserver -w 2>/dev/null || true
}

# w32_driver COMMAND ARGS...: the driver in the game's prefix and display. Its output is passed
# on once it ends; what it says on stderr goes to the test's log and to WORK_DIR/driver.err, with
# its status when it failed. Wine's own error reports are on for it (err, nothing else), so that
# a driver that Wine could not run says why.
#
# A start that Wine itself gave up on before the driver ran (nothing on stdout, Wine's loader or
# server saying why on stderr: wine_gave_up) is tried again; a driver that ran is
# never run again. A driver that has not ended long after its own limit (its SECONDS, or a
# minute) is ended and the test fails there, with Wine's processes listed, rather than at the
# test's timeout.
w32_driver() {
  local status attempt out err limit=60
  case "$1" in wait | gone | watch) limit=$(awk -v s="${3:-20}" 'BEGIN { printf "%d", s + 60 }') ;; esac
  # Files of this call's own: a test may run a driver in the background beside others.
  out=$(mktemp "$W32_WORK/driver.XXXXXX") err=$(mktemp "$W32_WORK/driver.XXXXXX")
  for attempt in 1 2 3; do
    status=0
    WINEDEBUG=-all,err+all timeout -k 5 "$limit" wine "$W32_DRIVER" "$@" >"$out" 2>"$err" || status=$?
    cat "$err" >>"$W32_WORK/driver.err"
    if [ "$status" -ne 124 ] && [ "$attempt" -lt 3 ] && wine_gave_up "$status" "$out" "$err"; then
      w32_log "Wine did not start the driver for \"$1\" (status $status: $(head -n 1 "$err")); starting it again"
      sleep 1
      continue
    fi
    break
  done
  cat "$out"
  cat "$err" >&2
  rm -f "$out" "$err"
  if [ "$status" -eq 124 ]; then
    w32_log "Wine's processes: $(ps -eo pid,stat,etimes,args | grep -i '[w]ine\|[.]exe' | tr -s ' ' | tr '\n' ';')"
    w32_fail "the driver's \"$*\" had not ended after $limit s"
  fi
  [ "$status" -eq 0 ] || echo "win32: the driver's \"$1\" ended with status $status" >>"$W32_WORK/driver.err"
  return "$status"
}

# w32_expect OUT STEP...: the state the definitions and the game's rules give at each step.
w32_expect() {
  local out=$1
  shift
  wine "$W32_EXPECTED" "$@" >"$out" || w32_fail "expected_windows $*"
}

# w32_step FILE N: the lines of step N (up to the next step or message).
w32_step() {
  awk -v n="$2" '$1 == "step" { on = ($2 == n); next } $1 == "message" || $1 == "grown" || $1 == "ended" { on = 0 } on' "$1"
}

# w32_at_message FILE N: the lines of the main window while the first message of step N is up.
w32_at_message() {
  awk -v n="$2" '$1 == "step" { on = ($2 == n - 1); seen = 0; next }
    $1 == "message" { if (seen) exit; seen = on; next } on && seen' "$1"
}

# w32_messages FILE N: the messages step N brought, one a line ("STYLE TEXT").
w32_messages() {
  awk -v n="$2" '$1 == "step" { on = ($2 == n - 1); if ($2 >= n) exit; next }
    on && $1 == "message" { style = $2; sub(/^style=/, "", style); text = $0; sub(/^[^"]*"/, "", text); sub(/"$/, "", text); print style, text }' "$1"
}

# w32_box_text: the text of the message box that is up (its label with a text).
w32_box_text() {
  w32_read "$W32_BOX_TITLE" "$W32_WORK/box.txt"
  w32_text "$W32_WORK/box.txt" '^control .*class=Static .*text="[^"]'
}

# w32_answer_box: closes the message box that is up with a real Return key, once the box takes
# it: Space and Enter count only 500 ms after a box opened, and it has been up at least since
# it was seen.
w32_answer_box() {
  sleep 0.6
  w32_keys Return
  w32_wait_gone "$W32_BOX_TITLE"
}

w32_start() {
  wine "$W32_APP" >"$W32_WORK/app.log" 2>&1 &
  W32_PID=$!
}

w32_wait() { w32_driver wait "$1" "${2:-30}" || w32_fail "no window \"$1\""; }
w32_wait_gone() { w32_driver gone "$1" "${2:-10}" || w32_fail "window \"$1\" did not close"; }

# w32_read CAPTION OUT: what the driver reads of the window.
w32_read() { w32_driver read "$1" >"$2" || w32_fail "cannot read \"$1\""; }

# w32_field FILE PATTERN NAME: a field of the first line matching PATTERN.
w32_field() {
  awk -v pattern="$2" -v name="$3" '$0 ~ pattern {
      for (i = 1; i <= NF; i++) if (index($i, name "=") == 1) { print substr($i, length(name) + 2); exit }
    }' "$1"
}

# w32_text FILE PATTERN: the text of the first line matching PATTERN.
w32_text() {
  awk -v pattern="$2" '$0 ~ pattern { t = $0; sub(/^[^"]*"/, "", t); sub(/"$/, "", t); print t; exit }' "$1"
}

# The controls that show the time passed: the stopwatch's bars and total.
W32_CLOCK="pgb_Min pgb_Sec pgb_None pgb_None2 Label22"

# w32_check EXPECTED_FILE STEP ACTUAL_FILE [all|state] [FORM]: the real window against that step
# (STEP: a step's number, or a file of a window's lines), laid out at W32_DPI (96 unless a test
# changed the window's dpi).
w32_check() {
  local expected=$W32_WORK/step_$2.txt here
  here=$(dirname "${BASH_SOURCE[0]}")
  if [ -f "$2" ]; then expected=$2; else w32_step "$1" "$2" >"$expected"; fi
  # A difference is reported and counted, and the test goes on, so that one run shows every
  # difference of the road; w32_done fails the test at its end.
  # The labels' room is held too: what a label grew by stays clear of its frame's border and
  # its neighbours (labels_clear.awk).
  awk -v form="${5:-frm_Main}" -v what="${4:-all}" -v clock="$W32_CLOCK" -v dpi="$W32_DPI" -f "$here/window_lines.awk" -f "$here/compare_windows.awk" \
    "$expected" "$3" >&2 \
    && awk -v form="${5:-frm_Main}" -v dpi="$W32_DPI" -f "$here/window_lines.awk" -f "$here/labels_clear.awk" "$expected" "$3" >&2 && return 0
  W32_DIFFERENCES+=("$(if [ -f "$2" ]; then basename "$2"; else echo "step $2 of $(basename "$1")"; fi)")
  w32_log "DIFFERS from ${W32_DIFFERENCES[-1]}"
}
W32_DIFFERENCES=()

# w32_done: the end of a test that got this far: it fails if any window differed on the way.
w32_done() {
  [ ${#W32_DIFFERENCES[@]} -eq 0 ] || w32_fail "the windows differ from their definitions at ${#W32_DIFFERENCES[@]} moments: ${W32_DIFFERENCES[*]}"
  w32_log "passed"
}

# w32_point FILE NAME [FORM]: the middle of a control of the start of FILE, in pixels from the
# client area's corner.
w32_point() {
  awk -v name="$2" -v form="${3:-frm_Main}" '$1 == "control" && index($0, " form=" form " ") && index($0, " name=" name " ") {
      for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      printf "%d %d\n", (v["x"] + v["w"] / 2) / 15, (v["y"] + v["h"] / 2) / 15; exit
    }' "$1"
}

# w32_origin CAPTION: the screen position of the window's client area, in W32_OX and W32_OY.
# Not a function's output: a failed read inside "$(...)" or "< <(...)" would end only that
# subshell, and the test would go on to click at the screen's corner.
w32_origin() {
  w32_read "$1" "$W32_WORK/origin.txt"
  W32_OX=$(w32_field "$W32_WORK/origin.txt" '^window' client_x)
  W32_OY=$(w32_field "$W32_WORK/origin.txt" '^window' client_y)
  [ -n "$W32_OX" ] && [ -n "$W32_OY" ] || w32_fail "no client area in the read of \"$1\""
}

# w32_click_at CAPTION X Y: a real click at client pixel X, Y of the window.
w32_click_at() {
  w32_origin "$1"
  xdotool mousemove "$((W32_OX + $2))" "$((W32_OY + $3))" click 1
}

# w32_click FILE NAME [CAPTION] [FORM]: a real click in the middle of a control.
w32_click() {
  local x y
  read -r x y < <(w32_point "$1" "$2" "${4:-frm_Main}")
  [ -n "$x" ] || w32_fail "no control $2 in $(basename "$1")"
  w32_click_at "${3:-$W32_MAIN_TITLE}" "$x" "$y"
}

# w32_keys KEY...: real key presses (xdotool names) into the focused window.
w32_keys() { xdotool key --delay 30 "$@"; }

# w32_do FILE STEP: one step of expected_windows done with real X input into the main window.
w32_do() {
  local file=$1 step=$2 kind name arg i x y
  IFS=: read -r kind name arg <<<"$step"
  case "$kind" in
    tab)
      # In the middle of the tab as the tab control draws it.
      w32_read "$W32_MAIN_TITLE" "$W32_WORK/tabs.txt"
      read -r x y < <(awk -v n="$name" '$1 == "tab" && $2 == "index=" n {
          for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
          printf "%d %d\n", v["x"] + v["w"] / 2, v["y"] + v["h"] / 2; exit }' "$W32_WORK/tabs.txt")
      [ -n "$x" ] || w32_fail "no tab $name"
      awk -v n="$name" '$1 == "tab" && $2 == "index=" n && / w=0 / { bad = 1 } END { exit bad }' "$W32_WORK/tabs.txt" \
        || w32_fail "tab $name is not on the tab row (scrolled out of it): $(grep '^tab ' "$W32_WORK/tabs.txt" | tr '\n' ' ')"
      w32_click_at "$W32_MAIN_TITLE" "$x" "$y" ;;
    click) w32_click "$file" "$name" ;;
    clicks)
      read -r x y < <(w32_point "$file" "$name")
      w32_origin "$W32_MAIN_TITLE"
      xdotool mousemove "$((W32_OX + x))" "$((W32_OY + y))"
      xdotool click --repeat "$arg" --delay 20 1 ;;
    choose)
      # The list opens under a click; Home, then Down to the entry, and Return takes it.
      w32_click "$file" "$name"
      sleep 0.3
      local keys=(Home)
      for ((i = 0; i < arg; i++)); do keys+=(Down); done
      w32_keys "${keys[@]}" Return ;;
    type)
      # Into the field's edit part: whatever is there goes first.
      w32_click "$file" "$name"
      w32_keys End shift+Home BackSpace
      [ -z "$arg" ] || xdotool type --delay 30 "$arg" ;;
    wait) sleep "$(awk -v ms="$name" 'BEGIN { print ms / 1000 }')" ;;
    *) w32_fail "unknown step $step" ;;
  esac
}

# w32_screenshot NAME: the whole screen to WORK_DIR/NAME.png, for looking at.
w32_screenshot() { import -window root "$W32_WORK/$1.png" 2>/dev/null || w32_log "no screenshot $1"; }

# w32_settle: lets the game take what was sent. The sleep is what covers it: a message sent by
# the driver is answered before the input still queued, so the read after it only makes sure
# that the game's thread runs and answers again.
w32_settle() { sleep "${1:-0.3}"; w32_driver read "$W32_MAIN_TITLE" >/dev/null 2>&1 || true; }

# w32_wait_exit [SECONDS]: the game's end; its status in W32_EXIT_STATUS.
w32_wait_exit() {
  local seconds=${1:-15}
  for _ in $(seq $((seconds * 10))); do
    if ! kill -0 "$W32_PID" 2>/dev/null; then
      wait "$W32_PID"
      W32_EXIT_STATUS=$?
      W32_PID=""
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# w32_nothing_left: the Wine server ends by itself once the game has ended (its system
# processes end with it), which it does only when nothing of the game is left running.
w32_nothing_left() {
  timeout 30 wineserver -w || w32_fail "the Wine server still runs 30 s after the game ended: something is left"
}
