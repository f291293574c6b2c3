#!/usr/bin/env bash
# Runs a Windows program in the Wine tests' prefix, on their display when the set-up started it:
# the emulator of the cross-built tests (and of gtest's test listing, which can come before the
# set-up test and then makes the prefix itself). Outside a test run it serves for running a
# cross-built program by hand, on the caller's display:
#
#   wine_exec.sh WINE_DIR PROGRAM.exe [ARGS...]
#   tests/wine/wine_exec.sh build/windows/wine build/windows/app/tappaloo.exe
#
# Under a full parallel run Wine itself now and then fails to start a program (its server or
# its loader gives up before the program's first instruction): the test then "fails" in a few
# milliseconds without having run. Such a start, and only such a start, is tried again: the
# program printed nothing and Wine's own loader or server said why it gave up ("wine: ...",
# "wineserver: ..."). A program that ran is never run again, whatever its status: a failing
# test fails. The program's output comes once it has ended, stdout then stderr.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_lib.sh"
dir=${1:?"usage: $0 WINE_DIR PROGRAM.exe [ARGS...]"}
shift
callers_display=${DISPLAY:-}
wine_use "$dir"
if [ ! -f "$dir/display" ] && [ -n "$callers_display" ]; then
  export DISPLAY=$callers_display
fi

out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
attempts=3
for attempt in $(seq "$attempts"); do
  status=0
  wine "$@" >"$out" 2>"$err" || status=$?
  if [ "$attempt" -lt "$attempts" ] && wine_gave_up "$status" "$out" "$err"; then
    echo "wine_exec: Wine did not start $1 (status $status: $(head -n 1 "$err")); starting it again" >&2
    sleep 1
    continue
  fi
  break
done
cat "$out"
cat "$err" >&2
exit "$status"
