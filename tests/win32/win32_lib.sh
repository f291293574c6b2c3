# The helpers of the Windows program's end-to-end runs under Wine: the real tappaloo.exe in the
# Wine tests' prefix and display, real X clicks and keys into its windows (xdotool uses XTest,
# as a player's input comes), and a small driver of our own that finds its windows from outside
# by their captions. Where each control is comes from the windows' own definitions
# (window_facts.txt, which the build writes). Source this file from a bash test script, which CTest calls with:
#
#   source tests/win32/win32_lib.sh
#   w32_begin "$@"                  # TAPPALOO.exe UI_DRIVER.exe WINDOW_FACTS.txt WINE_DIR WORK_DIR
#   w32_start                       # the game: W32_PID; its main window up
#   w32_click frm_Main.cmb_Close    # a real click in the middle of a control of the main window
#   w32_tab 1                       # a real click on a tab of the main window's tab control
#   w32_wait "${FACTS[box_caption]}"; w32_box_text; w32_answer_box
#   w32_expect_end                  # Quit ended it with status 0, nothing written, nothing left

source "$(dirname "${BASH_SOURCE[0]}")/../wine/wine_lib.sh"

TEST_LOG_NAME=win32
W32_PID=""

w32_begin() {
  [ $# -ge 5 ] || test_fail "usage: $0 TAPPALOO.exe UI_DRIVER.exe WINDOW_FACTS.txt WINE_DIR WORK_DIR"
  W32_APP=$1 W32_DRIVER=$2 W32_FACTS=$3 W32_WINE_DIR=$4 W32_WORK=$5
  mkdir -p "$W32_WORK"
  test_need xdotool
  wine_use "$W32_WINE_DIR"
  [ -n "${DISPLAY:-}" ] || test_fail "no shared display: run the test through ctest (fixture wine)"
  trap w32_stop EXIT
  facts_load "$W32_FACTS"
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

# w32_driver COMMAND ARGS...: the driver in the game's prefix and display; its output once it
# has ended. One that has not ended long after its own limit (its SECONDS, or a minute) fails
# the test there, with Wine's processes listed.
w32_driver() {
  local status=0 limit=60
  case "$1" in wait | gone) limit=$((${3:-20} + 60)) ;; esac
  wine_run "$W32_WORK/driver.out" "$W32_WORK/driver.err" "$limit" "$W32_DRIVER" "$@" || status=$?
  cat "$W32_WORK/driver.out"
  cat "$W32_WORK/driver.err" >&2
  if [ "$status" -eq 124 ]; then
    test_log "Wine's processes: $(ps -eo pid,stat,etimes,args | grep -i '[w]ine\|[.]exe' | tr -s ' ' | tr '\n' ';')"
    test_fail "the driver's \"$*\" had not ended after $limit s"
  fi
  return "$status"
}

w32_wait() { w32_driver wait "$1" "${2:-30}" || test_fail "no window \"$1\""; }
w32_wait_gone() { w32_driver gone "$1" "${2:-10}" || test_fail "window \"$1\" did not close"; }

# w32_start: the game, in the shared prefix and display, until its main window is up.
w32_start() {
  wine "$W32_APP" >"$W32_WORK/app.log" 2>&1 &
  W32_PID=$!
  w32_wait "${FACTS[main_caption]}"
}

# w32_frame CAPTION: the window's outer rectangle and client area's corner on the screen, in
# W32_X W32_Y W32_W W32_H W32_CX W32_CY. Not a function's output: a failed read inside
# "$(...)" would end only that subshell, and the test would go on to click at the screen's corner.
w32_frame() {
  w32_driver frame "$1" >"$W32_WORK/frame.txt" || test_fail "cannot find \"$1\""
  read -r W32_X W32_Y W32_W W32_H W32_CX W32_CY <"$W32_WORK/frame.txt"
  [ -n "${W32_CY:-}" ] || test_fail "no client area in the read of \"$1\""
}

# w32_click FORM.CONTROL [COUNT]: real clicks in the middle of a control of a window, the
# main window unless the fact names another.
w32_click() {
  local form=${1%%.*} x y caption
  read -r x y <<<"${FACTS[$1]:-}"
  [ -n "${y:-}" ] || test_fail "no control $1 in the windows' definitions"
  caption=${FACTS[$form.caption]}
  w32_frame "$caption"
  xdotool mousemove "$((W32_CX + x))" "$((W32_CY + y))" click --repeat "${2:-1}" --delay 20 1
}

# w32_tab INDEX: a real click in the middle of a tab of the main window, as its tab control
# draws it.
w32_tab() {
  local x y
  w32_driver tab "${FACTS[main_caption]}" "$1" >"$W32_WORK/tab.txt" || test_fail "no tab $1 on the tab row"
  read -r x y <"$W32_WORK/tab.txt"
  w32_frame "${FACTS[main_caption]}"
  xdotool mousemove "$((W32_CX + x))" "$((W32_CY + y))" click 1
}

# w32_choose FORM.CONTROL INDEX: the list opens under a click; Home, then Down to the entry,
# and Return takes it.
w32_choose() {
  local keys=(Home) i
  w32_click "$1"
  sleep 0.3
  for ((i = 0; i < $2; i++)); do keys+=(Down); done
  w32_keys "${keys[@]}" Return
}

# w32_type FORM.CONTROL TEXT: into the field's edit part, over whatever is there.
w32_type() {
  w32_click "$1"
  w32_keys End shift+Home BackSpace
  xdotool type --delay 30 "$2"
}

# w32_keys KEY...: real key presses (xdotool names) into the focused window.
w32_keys() { xdotool key --delay 30 "$@"; }

# w32_box_text: the text of the message box that is up.
w32_box_text() { w32_driver text "${FACTS[box_caption]}" || test_fail "no message box to read"; }

# w32_answer_box: closes the message box that is up with a real Return key, once the box takes
# it: Space and Enter count only 500 ms after a box opened, and it has been up at least since it
# was seen (the program runs on the real clock, which a script outside cannot read).
w32_answer_box() {
  sleep 0.6
  w32_keys Return
  w32_wait_gone "${FACTS[box_caption]}"
}

# w32_close_box CAPTION: a real click on the close box at the right end of the caption bar that
# Wine draws.
w32_close_box() {
  w32_frame "$1"
  xdotool mousemove $((W32_X + W32_W - 14)) $(((W32_Y + W32_CY) / 2)) click 1
}

# w32_settle: lets the game take what was sent.
w32_settle() { sleep "${1:-0.3}"; }

# w32_screenshot NAME: the whole screen to WORK_DIR/NAME.png, for looking at.
w32_screenshot() { import -window root "$W32_WORK/$1.png" 2>/dev/null || test_log "no screenshot $1"; }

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

# w32_expect_end WHAT: the game has ended with status 0 and wrote nothing, and the Wine server
# ends by itself (its system processes end with it), which it does only when nothing of the
# game is left running.
w32_expect_end() {
  w32_wait_exit 15 || test_fail "$1: the game still runs"
  [ "$W32_EXIT_STATUS" = 0 ] || test_fail "$1: the game ended with status $W32_EXIT_STATUS"
  [ ! -s "$W32_WORK/app.log" ] || test_fail "$1: the game wrote: $(head -c 500 "$W32_WORK/app.log")"
  timeout 30 wineserver -w || test_fail "$1: the Wine server still runs 30 s after the game ended: something is left"
  test_log "$1: status 0, nothing written, nothing left running"
}
