#!/usr/bin/env bash
# Runs a Windows program in the Wine tests' prefix, on their display when the set-up started it:
# the emulator of the cross-built tests (and of gtest's test listing, which can come before the
# set-up test and then makes the prefix itself). Outside a test run it serves for running a
# cross-built program by hand, on the caller's display:
#
#   wine_exec.sh WINE_DIR PROGRAM.exe [ARGS...]
#   tests/wine/wine_exec.sh build/windows/wine build/windows/app/tappaloo.exe
#
# A start that Wine itself gave up on is made again (wine_run); the program's output comes once
# it has ended, stdout then stderr.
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
status=0
wine_run "$out" "$err" 0 "$@" || status=$?
cat "$out"
cat "$err" >&2
exit "$status"
