#!/usr/bin/env bash
# Runs a Windows program in the Wine tests' prefix, on their display when the set-up started it:
# the emulator of the cross-built tests (and of gtest's test listing, which can come before the
# set-up test and then makes the prefix itself).
#
#   wine_exec.sh WINE_DIR PROGRAM.exe [ARGS...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_lib.sh"
dir=${1:?"usage: $0 WINE_DIR PROGRAM.exe [ARGS...]"}
shift
wine_use "$dir"
exec wine "$@"
