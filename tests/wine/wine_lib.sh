# The Wine test set-up: one private Wine prefix and one Xvfb for every Wine test of a run, both
# under the build folder. Source this file from a bash script:
#
#   source tests/wine/wine_lib.sh
#   wine_setup WINE_DIR       # makes WINE_DIR/prefix afresh and starts the shared Xvfb
#   wine_teardown WINE_DIR    # waits for the Wine server to end and stops the Xvfb
#   wine_use WINE_DIR         # exports WINEPREFIX, DISPLAY and the rest for running programs;
#                             # makes the prefix (without a display) when there is none yet
#   wine PROGRAM.exe ARGS...  # then runs a program in it
#   wine_run OUT ERR SECONDS PROGRAM.exe ARGS...   # ... or so, its output into OUT and ERR, a start
#                             # that Wine itself gave up on made again (wine_gave_up)
#
# The prefix has no Mono or Gecko (no install dialogs), Wine's debug output off, its own window
# frames (no window manager on the display: a manager's press grab loses fast clicks), and the
# Japanese window faces of Windows replaced by IPAPGothic in its registry: the program asks for
# them by name as it does on Windows and gets a face with the same metrics.
#
# WINE_DIR holds: prefix/, env (the variables wine_use exports), xvfb.pid, xvfb.log,
# prefix.seconds (how long making the prefix took) and a lock for making the prefix.

source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_lib.sh"
TEST_LOG_NAME=${TEST_LOG_NAME:-wine}

# The variables every Wine program of the tests runs with.
wine_base_env() {
  export WINEPREFIX
  WINEPREFIX="$(realpath -m "$1")/prefix"
  export WINEARCH=win64
  # A home of its own beside the prefix: the prefix's Desktop and Documents folders link into
  # the home, and fontconfig keeps its cache there. X still finds the caller's credentials.
  if [ "${HOME:-}" != "$(realpath -m "$1")/home" ]; then
    export XAUTHORITY=${XAUTHORITY:-${HOME:-}/.Xauthority}
    export HOME
    HOME="$(realpath -m "$1")/home"
    mkdir -p "$HOME"
  fi
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
  export WINEDEBUG=-all
  # No Mono or Gecko, and no menu builder: it would write entries for the Start menu into the
  # caller's desktop menu (~/.local/share/applications).
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # Wine turns the command line and file names into UTF-16 with the locale's character set.
  export LC_ALL=C.UTF-8
  unset WAYLAND_DISPLAY
}

# The registry settings of the test prefix, as a .reg file (UTF-16 with a byte-order mark, as
# regedit reads Unicode names).
wine_registry_file() {
  local replacement=IPAPGothic face
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in "MS PGothic" "ＭＳ Ｐゴシック" "Yu Gothic UI" "Meiryo UI"; do
      printf '"%s"="%s"\r\n' "$face" "$replacement"
    done
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n'
    # Managed=Y (WINE_MANAGED=Y) maps plain top-level X windows, which a window manager could
    # take; the tests use none, and Wine itself draws the frames either way.
    printf '"Decorated"="N"\r\n"Managed"="%s"\r\n' "${WINE_MANAGED:-N}"
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n'
    # A crash ends the program with its status instead of waiting in a debugger dialog.
    printf '"ShowCrashDialog"=dword:00000000\r\n'
    printf '\r\n'
  } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; }
}

# wine_make_prefix WINE_DIR: a fresh prefix; the time it took goes to WINE_DIR/prefix.seconds.
wine_make_prefix() {
  local dir=$1 started
  test_need wine wineboot wineserver iconv
  wine_base_env "$dir"
  mkdir -p "$dir"
  started=$(date +%s.%N)
  # An old prefix's server must end before its files go.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$dir/prefix" "$dir/prefix.seconds"
  wineboot -i >"$dir/wineboot.log" 2>&1 || test_fail "wineboot -i: $(cat "$dir/wineboot.log")"
  wine_registry_file >"$dir/settings.reg"
  wine regedit /S "$(winepath -w "$dir/settings.reg" 2>/dev/null)" >>"$dir/wineboot.log" 2>&1 \
    || test_fail "regedit: $(cat "$dir/wineboot.log")"
  # The look the screenshots are made in (scripts/windows_screenshots): the classic colours, and
  # Marlett for the caption bars' buttons, which Wine does not find in its own fonts folder.
  local look
  look="$(dirname "${BASH_SOURCE[0]}")/../../scripts/windows_prefix.reg"
  if [ -f "$look" ]; then
    wine regedit /S "$(winepath -w "$look" 2>/dev/null)" >>"$dir/wineboot.log" 2>&1 || test_fail "regedit $look"
  fi
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  # The registry reaches its files when the server ends.
  wineserver -w
  grep -q 'IPAPGothic' "$dir/prefix/user.reg" || test_fail "the font replacements are not in the prefix"
  awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f\n", b - a }' >"$dir/prefix.seconds"
  test_log "made the prefix $WINEPREFIX in $(cat "$dir/prefix.seconds") s"
}

# wine_start_display WINE_DIR: the shared Xvfb, left running for the tests of the run.
wine_start_display() {
  local dir=$1
  mkdir -p "$dir"
  # Detached, so that it outlives the set-up test that starts it; wine_teardown ends it.
  xvfb_start "$dir/xvfb.log" 1280x1024 detached
  echo "$XVFB_PID" >"$dir/xvfb.pid"
  echo "$XVFB_DISPLAY" >"$dir/display"
  test_log "display $XVFB_DISPLAY (Xvfb $XVFB_PID)"
}

wine_stop_display() {
  local dir=$1
  [ -f "$dir/xvfb.pid" ] || return 0
  xvfb_stop "$(cat "$dir/xvfb.pid")"
  rm -f "$dir/xvfb.pid" "$dir/display"
}

wine_setup() {
  local dir=$1
  wine_stop_display "$dir"
  (
    flock 9
    wine_make_prefix "$dir"
  ) 9>"$dir.lock"
  wine_start_display "$dir"
}

wine_teardown() {
  local dir=$1
  wine_base_env "$dir"
  # Nothing of the tests may keep the server alive once they are done.
  if ! timeout 60 wineserver -w; then
    test_log "the Wine server still runs a minute after the last test: ending it"
    wineserver -k
    wine_stop_display "$dir"
    return 1
  fi
  wine_stop_display "$dir"
}

# wine_use WINE_DIR: the environment for running programs in the test prefix, on the shared
# display when the set-up started one.
wine_use() {
  local dir=$1
  mkdir -p "$dir"
  if [ ! -f "$dir/prefix/system.reg" ] || [ ! -f "$dir/prefix.seconds" ]; then
    (
      flock 9
      [ -f "$dir/prefix.seconds" ] && [ -f "$dir/prefix/system.reg" ] || wine_make_prefix "$dir"
    ) 9>"$dir.lock"
  fi
  wine_base_env "$dir"
  if [ -f "$dir/display" ]; then
    export DISPLAY
    DISPLAY=$(cat "$dir/display")
  else
    unset DISPLAY
  fi
}

# wine_gave_up STATUS OUT_FILE ERR_FILE: whether Wine itself gave up on starting a program before
# it ran (under a full parallel run its server or loader now and then does): the start failed,
# the program printed nothing, and Wine's loader or server said why ("wine: ...",
# "wineserver: ...", or "wine client error:0: recvmsg: Connection reset by peer" when it reached
# a server that was just ending). Only such a start may be made again; a program that ran never is.
wine_gave_up() {
  [ "$1" -ne 0 ] && [ ! -s "$2" ] && grep -q '^wine\(server\)\?: \|^wine client error:' "$3"
}

# wine_run OUT ERR SECONDS PROGRAM.exe ARGS...: runs the program in the prefix (for at most
# SECONDS, 0: no limit), its stdout into OUT and stderr into ERR; returns its status (124: it had
# not ended). Under a full parallel run Wine itself now and then fails to start a program (its
# server or its loader gives up before the program's first instruction): such a start, and only
# such a start, is made again, twice at most. A program that ran is never run again, whatever
# its status: a failing test fails.
wine_run() {
  local out=$1 err=$2 seconds=$3 attempt status limit=()
  shift 3
  [ "$seconds" = 0 ] || limit=(timeout -k 5 "$seconds")
  for attempt in 1 2 3; do
    status=0
    "${limit[@]}" wine "$@" >"$out" 2>"$err" || status=$?
    if [ "$status" -ne 124 ] && [ "$attempt" -lt 3 ] && wine_gave_up "$status" "$out" "$err"; then
      test_log "Wine did not start $1 (status $status: $(head -n 1 "$err")); starting it again"
      sleep 1
      continue
    fi
    break
  done
  return "$status"
}
