#!/usr/bin/env bash
# The game sees only the narrow runtime (message boxes, modal display): no game library names
# the host interface through which the controls talk to their back end, nor any of its calls.
# Prints what it finds and fails when it finds anything.
set -euo pipefail
cd "$1"
pattern='platform/host\.h|\bHost\b|\bhost\(\)|\b(form_loaded|form_unloaded|form_destroyed|timer_changed|timer_destroyed|window_metrics)\b'
if grep -rnE "$pattern" app counters time_attack count_attack windows; then
    echo "the game calls the host interface" >&2
    exit 1
fi
