#!/usr/bin/env bash
# The leak check: runs the leak driver (the real program on Qt's offscreen platform, its two
# small windows opened and closed 1000 times each and 100 measurements played) under valgrind's
# memcheck, prints valgrind's leak summary and every block definitely lost, and fails when one
# of them was allocated by our own code: a frame of the tappaloo namespace or a source file of
# this repository. Qt and fontconfig keep caches to the end, which valgrind reports as still
# reachable or possibly lost; those are listed in the summary and pass.
#
#   leak_check.sh PATH/TO/leak_driver SOURCE_DIR [OUTPUT_DIR]
set -u
driver=$1
source_dir=$2
out=${3:-$(mktemp -d)}
mkdir -p "$out"
log="$out/valgrind.log"

command -v valgrind >/dev/null || { echo "leak check: valgrind is missing: run scripts/setup" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$out/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite --num-callers=50 \
  --log-file="$log" "$driver" >"$out/driver.log" 2>&1
status=$?
grep -E '^leak driver:|PASSED|FAILED' "$out/driver.log"
[ "$status" = 0 ] || { echo "leak check: the driver failed (status $status); see $out/driver.log" >&2; tail -20 "$out/driver.log" >&2; exit 1; }

echo "leak check: valgrind's summary:"
sed -n '/LEAK SUMMARY/,/suppressed:/p' "$log" | sed 's/^==[0-9]*== */  /'

# Each loss record runs from its "definitely lost" line to the blank line after its stack.
ours=$(awk -v src="$source_dir" '
  { sub(/^==[0-9]+== ?/, "") }
  /are definitely lost in loss record/ { record = $0; inside = 1; mine = 0; next }
  inside && /^$/ { if (mine) print record; inside = 0; next }
  inside { record = record "\n" $0; if (index($0, "tappaloo::") || index($0, src)) mine = 1 }
' "$log")
definite=$(grep -c 'are definitely lost in loss record' "$log")
echo "leak check: $definite loss records of definitely lost blocks in all"
if [ -n "$ours" ]; then
  echo "leak check: FAILED: definitely lost from our code:"
  echo "$ours"
  exit 1
fi
echo "leak check: passed: nothing definitely lost from our code (full report: $log)"
