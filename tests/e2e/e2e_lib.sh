# The end-to-end helpers: a private X display with a window manager, the real binary in it,
# real X clicks and screenshots. Source this file from a bash test script:
#
#   source tests/e2e/e2e_lib.sh
#   e2e_begin "$@"                         # the program (E2E_APP) and the output folder (E2E_WORK)
#   e2e_start_display                      # Xvfb on a free display, openbox on it; sets DISPLAY
#                                          # (E2E_NO_WINDOW_MANAGER=1: no openbox)
#   e2e_start_app build/app/tappaloo       # sets E2E_APP_PID
#   win=$(e2e_wait_window "$E2E_APP_PID" "$E2E_MAIN_TITLE")
#   e2e_wait_drawn "$win"                  # waits until the window's picture has settled
#   e2e_client_geometry "$win"             # prints "X Y WIDTH HEIGHT" of the client area
#   e2e_click_px "$win" 488 284            # a real click at client coordinates in pixels
#   e2e_key "$win" Return                  # a real key press into that window
#   e2e_screenshot shot.png                # the whole screen (ImageMagick import; xwd shows Qt dialogs black)
#   e2e_dark_pixels shot.png X Y W H       # pixels darker than mid-grey in a box of a picture
#   e2e_wait_exit "$E2E_APP_PID" 10        # waits for the program to end: status in $E2E_EXIT_STATUS
#   e2e_wait_gone "$win" || test_fail ...   # waits for a window to close
#   e2e_frame_extents "$win"               # prints "LEFT RIGHT TOP BOTTOM" of the frame openbox draws
#   e2e_window_screenshot "$win" screen.png window.png # the screen, and the window with its frame
#
# tappaloo_lib.sh adds the helpers that know the program's windows and sources this file.
#
# Everything started here is ended by process id when the script exits (e2e_stop_all runs on
# EXIT). Functions print errors to stderr and return non-zero; test_fail ends the test.

source "$(dirname "${BASH_SOURCE[0]}")/openbox_ready.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_lib.sh"
TEST_LOG_NAME=${TEST_LOG_NAME:-e2e}

E2E_PIDS=()
# Logs and work files go to E2E_WORK: a fresh folder unless the script names one, by setting
# E2E_WORK before sourcing this file or with e2e_begin.
if [ -z "${E2E_WORK:-}" ]; then
  E2E_WORK=$(mktemp -d)
  E2E_FRESH_WORK=$E2E_WORK
fi

# e2e_begin APP [OUTPUT_DIR] [...]: takes the arguments every test script starts with. The
# program goes to E2E_APP; OUTPUT_DIR, made if missing, becomes E2E_WORK, so that screenshots
# and logs stay there for looking at (with none, they stay in the fresh folder). Further
# arguments are the script's own.
e2e_begin() {
  E2E_APP=${1:?"usage: $0 PATH/TO/tappaloo [OUTPUT_DIR]"}
  # tappaloo_lib.sh reads the program's window facts here.
  if declare -F e2e_program_facts >/dev/null; then e2e_program_facts; fi
  [ -n "${2:-}" ] || return 0
  # The fresh folder made at sourcing is still empty and no longer needed.
  [ "$E2E_WORK" = "${E2E_FRESH_WORK:-}" ] && rmdir "$E2E_WORK" 2>/dev/null
  E2E_WORK=$2
  mkdir -p "$E2E_WORK"
}

e2e_stop_all() {
  local pid i
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${E2E_PIDS[$i]}
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
  done
  E2E_PIDS=()
}
trap e2e_stop_all EXIT

# e2e_use_own_home: a home of the run's own in E2E_WORK, for the desktop programs that keep
# logs, caches and settings in the home (openbox, the AT-SPI bus, dconf, fontconfig), and for
# the services a private session bus starts (TAPPALOO_E2E_SESSION_BUS) from now on.
e2e_use_own_home() {
  export HOME="$E2E_WORK/home" XDG_CONFIG_HOME="$E2E_WORK/home/.config" \
    XDG_CACHE_HOME="$E2E_WORK/home/.cache" XDG_DATA_HOME="$E2E_WORK/home/.local/share"
  mkdir -p "$HOME"
  if [ -n "${TAPPALOO_E2E_SESSION_BUS:-}" ]; then
    dbus-update-activation-environment HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME ||
      test_fail "the session bus did not take the test's home"
  fi
}

# e2e_start_display [WIDTHxHEIGHT]: Xvfb picks a free display itself (-displayfd); the programs
# started from here on live in the test's own home (e2e_use_own_home).
e2e_start_display() {
  test_need Xvfb xdotool xwininfo xprop import convert compare
  e2e_use_own_home
  xvfb_start "$E2E_WORK/xvfb.log" "${1:-1280x1024}"
  E2E_PIDS+=("$XVFB_PID")
  export DISPLAY=$XVFB_DISPLAY
  export QT_QPA_PLATFORM=xcb
  # openbox's default press binding grabs the pointer at every press on a client window and
  # loses fast clicks; a test that counts clicks sets E2E_NO_WINDOW_MANAGER=1.
  if [ "${E2E_NO_WINDOW_MANAGER:-0}" = 1 ]; then
    test_log "display $DISPLAY, no window manager"
    return 0
  fi
  test_log "display $DISPLAY"
  test_need openbox
  openbox --sm-disable >"$E2E_WORK/openbox.log" 2>&1 &
  E2E_PIDS+=($!)
  wait_openbox_ready || test_fail "openbox did not start"
}

# e2e_start_app COMMAND [ARGS...]: sets E2E_APP_PID; output goes to $E2E_WORK/app.log.
e2e_start_app() {
  "$@" >"$E2E_WORK/app.log" 2>&1 &
  E2E_APP_PID=$!
  E2E_PIDS+=("$E2E_APP_PID")
}

# e2e_wait_window PID [TITLE] [SECONDS]: prints the id of the program's visible window (with
# that title, when given) once it is mapped.
e2e_wait_window() {
  local pid=$1 title=${2:-} seconds=${3:-20} id name
  for _ in $(seq $((seconds * 10))); do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      name=$(xdotool getwindowname "$id" 2>/dev/null)
      if [ -z "$title" ] || [ "$name" = "$title" ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  test_log "no window${title:+ \"$title\"} of process $pid"
  return 1
}

# e2e_client_geometry WINDOW: "X Y WIDTH HEIGHT" of the client area on the screen.
e2e_client_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { print x, y, w, h }'
}

# e2e_wait_drawn WINDOW [SECONDS]: waits until the client area is drawn (not one flat colour)
# and two pictures of it in a row are the same.
e2e_wait_drawn() {
  local window=$1 seconds=${2:-20} previous="" current x y w h
  for _ in $(seq $((seconds * 5))); do
    read -r x y w h < <(e2e_client_geometry "$window")
    import -window root -crop "${w}x${h}+${x}+${y}" "$E2E_WORK/drawn.png" 2>/dev/null || { sleep 0.2; continue; }
    current=$(md5sum <"$E2E_WORK/drawn.png")
    if [ "$current" = "$previous" ] \
      && [ "$(convert "$E2E_WORK/drawn.png" -format '%[fx:standard_deviation > 0]' info:)" = 1 ]; then
      return 0
    fi
    previous=$current
    sleep 0.2
  done
  test_log "window $window was not drawn"
  return 1
}

# e2e_click_px WINDOW X Y: a real left click at client coordinates in pixels.
e2e_click_px() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# e2e_key WINDOW KEY...: real key presses (xdotool key names: Return, space, Escape, Tab).
e2e_key() {
  local window=$1
  shift
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool key --clearmodifiers "$@"
}

# e2e_screenshot OUT.png: the whole screen.
e2e_screenshot() {
  import -window root "$1"
}

# e2e_crop IN.png X Y W H OUT.png
e2e_crop() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage "$6"
}

# e2e_dark_pixels IN.png X Y W H: the number of pixels darker than mid-grey in the box.
e2e_dark_pixels() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray -threshold 50% -negate \
    -format '%[fx:round(w*h*mean)]' info:
}

# e2e_differing_pixels A.png B.png: how many pixels of two pictures of one size differ.
e2e_differing_pixels() {
  compare -metric AE "$1" "$2" null: 2>&1 | awk '{ print int($1) }'
}

# e2e_wait_exit PID [SECONDS]: waits for the program to end and leaves its exit status in
# E2E_EXIT_STATUS; fails when it still runs after SECONDS. Call it directly, not inside $(...):
# only the shell that started the program can read its status.
e2e_wait_exit() {
  local pid=$1 seconds=${2:-10}
  E2E_EXIT_STATUS=""
  for _ in $(seq $((seconds * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      E2E_EXIT_STATUS=$?
      return 0
    fi
    sleep 0.1
  done
  test_log "process $pid still runs after ${seconds}s"
  return 1
}

# e2e_window_gone WINDOW: whether the window no longer exists or is no longer mapped.
e2e_window_gone() {
  ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# e2e_wait_gone WINDOW [SECONDS]: waits until the window is gone; fails when it is still up
# after SECONDS.
e2e_wait_gone() {
  local window=$1 seconds=${2:-5}
  for _ in $(seq $((seconds * 10))); do
    e2e_window_gone "$window" && return 0
    sleep 0.1
  done
  return 1
}

# e2e_frame_extents WINDOW: "LEFT RIGHT TOP BOTTOM", the widths of the frame the window manager
# draws around the client area.
e2e_frame_extents() {
  xprop -id "$1" _NET_FRAME_EXTENTS | tr -dc '0-9 ' | tr -s ' '
  echo
}

# e2e_window_screenshot WINDOW SCREEN.png WINDOW.png: the whole screen, and the window with its
# frame cut out of it.
e2e_window_screenshot() {
  local window=$1 x y w h left right top bottom
  read -r x y w h < <(e2e_client_geometry "$window")
  read -r left right top bottom < <(e2e_frame_extents "$window")
  e2e_screenshot "$2"
  e2e_crop "$2" $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom)) "$3"
}
