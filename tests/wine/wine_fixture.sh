#!/usr/bin/env bash
# The set-up and the clean-up of the Wine tests of one run (CTest fixture "wine"):
#
#   wine_fixture.sh setup WINE_DIR      a fresh prefix, then the shared Xvfb
#   wine_fixture.sh teardown WINE_DIR   fails when a Wine process outlives the tests
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_lib.sh"
case "${1:-}" in
  setup) wine_setup "${2:?WINE_DIR}" ;;
  teardown) wine_teardown "${2:?WINE_DIR}" ;;
  *) echo "usage: $0 setup|teardown WINE_DIR" >&2; exit 2 ;;
esac
