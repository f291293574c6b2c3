#!/usr/bin/env bash
# From a click to its pixels: CLICKS real X clicks (XTest) at 20 and at 500 clicks a second into
# the real program under Xvfb with no window manager, on Command6 (a running time attack with
# the target 10000) and on cmb_Start2 (count attacks with "200", in rounds, as one lasts six
# seconds), beside the bare Xlib floor (x_bar_window), a QPushButton that sets a QProgressBar
# and a QLabel (qt_bar_window) and Qt's own least (qt_bar_window --window: a QWindow that
# fills its backing store at each release), in the same run. click_latency_probe times each button release
# to the first drawing that shows the ones bar one up.
#
#   click_latency_bench.sh BUILD_DIR [CLICKS [PROGRAM]]
#
# PROGRAM (default BUILD_DIR/app/tappaloo) is the program measured; with "-", only the
# references are.
#
# Prints one line per case: "latency\tWHAT\tRATE\tMEDIAN_MS\tP99_MS\tMAX_MS\tDRAWN\tCLICKS\tALONE\tLATE".
set -u
build=$1
clicks=${2:-2000}
here=$(cd "$(dirname "$0")" && pwd)
probe=$build/tests/e2e/click_latency_probe
export E2E_WORK
E2E_WORK=$(mktemp -d)
source "$here/../tests/e2e/tappaloo_lib.sh"
E2E_APP=${3:-$build/app/tappaloo}
E2E_NO_WINDOW_MANAGER=1
e2e_start_display 2>/dev/null

# The ones bars' chunk areas: 64 px (960 twips) in, three pixels inside the border, 155 wide.
chunk_left=$((digit_left / 15 + 3))
time_ones_row=2107
count_ones_row=2947

measure() { # WHAT RATE WINDOW X Y ROW_X ROW_Y ROW_WIDTH [ROUND [BETWEEN]]
  local what=$1 rate=$2
  shift 2
  local window=$1 x=$2 y=$3 rx=$4 ry=$5 rw=$6
  shift 6
  printf 'latency\t%s\t%s\t%s\n' "$what" "$rate" \
    "$("$probe" "$window" "$x" "$y" "$rx" "$ry" "$rw" "$clicks" "$rate" "$@" | awk -F'\t' '$1 == "latency" { $1 = ""; sub(/^\t/, ""); print }' OFS='\t')"
}

reference() { # WHAT PROGRAM [ARGS...]
  local what=$1 program=$2 out="$E2E_WORK/$1.out" pid rate x y id rx ry rw
  shift 2
  "$program" "$@" >"$out" 2>/dev/null &
  pid=$!
  E2E_PIDS+=("$pid")
  for _ in $(seq 200); do grep -q ready "$out" && break; sleep 0.05; done
  read -r _ x y id rx ry rw <"$out"
  for rate in 20 500; do measure "$what" "$rate" "$id" "$x" "$y" "$rx" "$ry" "$rw"; done
  kill "$pid"
  wait "$pid" 2>/dev/null
}

[ "${TAPPALOO_LATENCY_NO_REFERENCES:-0}" = 1 ] || reference floor "$build/bench/x_bar_window"
[ "${TAPPALOO_LATENCY_NO_REFERENCES:-0}" = 1 ] || reference QPushButton "$build/bench/qt_bar_window"
[ "${TAPPALOO_LATENCY_NO_REFERENCES:-0}" = 1 ] || reference QWindow "$build/bench/qt_bar_window" --window
[ "$E2E_APP" != - ] || exit 0

# The time attack: the target 10000 (the list's last entry) holds both rates' clicks.
e2e_open_main_window 2>/dev/null
e2e_set_time_target End
x=$((E2E_MAIN_X + ${time_click[0]}))
y=$((E2E_MAIN_Y + ${time_click[1]}))
for rate in 20 500; do
  measure Command6 "$rate" "$E2E_MAIN" "$x" "$y" $((E2E_MAIN_X + chunk_left)) $((E2E_MAIN_Y + time_ones_row / 15)) 155
done
kill "$E2E_APP_PID"
wait "$E2E_APP_PID" 2>/dev/null
[ "${TAPPALOO_LATENCY_ONLY_TIME:-0}" != 1 ] || exit 0

# The count attack: rounds of at most five seconds, each after Stop, Reset and the toggle.
e2e_open_main_window 2>/dev/null
e2e_click_px "$E2E_MAIN" "${count_tab[@]}"
sleep 0.5
e2e_click_px "$E2E_MAIN" "${count_value[@]}"
xdotool type --delay 50 200
sleep 0.2
e2e_click_px "$E2E_MAIN" "${count_toggle[@]}"
sleep 0.5
at() { echo "$((E2E_MAIN_X + $1)),$((E2E_MAIN_Y + $2))"; }
between="$(at "${count_stop[@]}") $(at "${count_reset[@]}") $(at "${count_toggle[@]}")"
x=$((E2E_MAIN_X + ${count_click[0]}))
y=$((E2E_MAIN_Y + ${count_click[1]}))
row_x=$((E2E_MAIN_X + chunk_left))
row_y=$((E2E_MAIN_Y + count_ones_row / 15))
measure cmb_Start2 20 "$E2E_MAIN" "$x" "$y" "$row_x" "$row_y" 155 100 "$between"
e2e_click_px "$E2E_MAIN" "${count_stop[@]}"
sleep 0.3
e2e_click_px "$E2E_MAIN" "${count_reset[@]}"
sleep 0.3
e2e_click_px "$E2E_MAIN" "${count_toggle[@]}"
sleep 0.3
measure cmb_Start2 500 "$E2E_MAIN" "$x" "$y" "$row_x" "$row_y" 155 500 "$between"
rm -rf "$E2E_WORK"
