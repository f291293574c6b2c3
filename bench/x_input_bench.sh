#!/usr/bin/env bash
# Clicks without loss: 10000 clicks from a real X client (XTest) into the real program under
# Xvfb, as fast as the client gets them out, beside a bare Xlib window that counts its
# ButtonPress events under the same client. The client waits for the server (XSync) after
# every click, after every 100, or only after the last. One more row shows a bare window under
# openbox, whose click-to-focus grab holds every press until the window manager lets it go.
#
#   x_input_bench.sh BUILD_DIR
#
# Prints one line per case: "clicks\tCASE\tCOUNTED\tSENT\tCLICKS_PER_SECOND".
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/openbox_ready.sh"
TEST_LOG_NAME=x_input_bench
source "$here/../tests/support/shell_lib.sh"
clicker=$build/tests/e2e/xtest_click
counter=$build/bench/x_count_window
work=$(mktemp -d)
pids=()
xvfb=""
stop_all() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  pids=()
  [ -z "$xvfb" ] || xvfb_stop "$xvfb"
  xvfb=""
}
trap 'stop_all; rm -rf "$work"' EXIT
# openbox keeps its log in the home: one of the run's own.
export HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"

start_display() { # [openbox]
  xvfb_start "$work/xvfb.log"
  xvfb=$XVFB_PID
  export DISPLAY=$XVFB_DISPLAY
  if [ "${1:-}" = openbox ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    wait_openbox_ready
  fi
}

rate() { awk '{ printf "%.0f", $1 * 1000 / $4 }' <<<"$1"; }

bare_window() { # NAME SYNC_EVERY [openbox]
  local name=$1 sync=$2 in="$work/in" out="$work/out" x y sent counted
  start_display "${3:-}"
  rm -f "$in" "$out"
  mkfifo "$in"
  "$counter" <"$in" >"$out" &
  local counter_pid=$!
  exec 7>"$in"
  for _ in $(seq 400); do grep -q ready "$out" 2>/dev/null && break; sleep 0.05; done
  sleep 1
  # Where the window is now: a window manager may have moved it since it was first drawn.
  read -r _ _ _ id < <(grep ready "$out")
  if [ -z "$id" ]; then
    echo "x_input_bench: the bare window did not come up" >&2
    exec 7>&-
    wait "$counter_pid"
    printf 'clicks\t%s\t(no window)\t10000\t0\n' "$name"
    stop_all
    return 0
  fi
  read -r x y < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                                             END { print x + 100, y + 100 }')
  sent=$("$clicker" "$x" "$y" 10000 "$sync")
  exec 7>&-
  wait "$counter_pid"
  counted=$(tail -n 1 "$out" | awk '{ print $1 }')
  printf 'clicks\t%s\t%s\t10000\t%s\n' "$name" "$counted" "$(rate "$sent")"
  stop_all
}

program() { # NAME SYNC_EVERY
  local name=$1 sync=$2 log="$work/program.log" wrapper="$work/clicker.sh" counted sent
  printf '#!/bin/sh\nexec "%s" "$1" "$2" "$3" %s\n' "$clicker" "$sync" >"$wrapper"
  chmod +x "$wrapper"
  if bash "$here/../tests/e2e/clicks_without_loss_e2e.sh" "$build/app/tappaloo" "$work/shots" "$wrapper" 2>"$log"; then
    counted=10000
  else
    counted="fewer ($(grep -o 'FAILED.*' "$log" | head -n 1))"
  fi
  sent=$(grep -o '[0-9]* clicks in [0-9.]* ms' "$log" | head -n 1)
  # The first 9999 clicks are sent at full speed; the last one alone after the check.
  printf 'clicks\t%s\t%s\t10000\t%s\n' "$name" "$counted" "$(rate "$sent")"
}

for sync in 1 100 0; do
  case $sync in
    1) mode="XSync after every click" ;;
    100) mode="XSync after every 100 clicks" ;;
    0) mode="no XSync until the last click" ;;
  esac
  program "tappaloo, $mode" "$sync"
  bare_window "bare Xlib window, $mode" "$sync"
done
bare_window "bare Xlib window under openbox, XSync after every click" 1 openbox
