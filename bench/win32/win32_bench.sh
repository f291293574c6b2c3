#!/usr/bin/env bash
# The Windows program's benchmarks under Wine, each beside a reference built with the same
# flags, in one run, in a Wine prefix of their own (build/.../wine-bench) on an Xvfb of their
# own with a Wine server kept running, so that Wine's own start-up of its server falls on
# neither side. Figures only: nothing here passes or fails.
#
#   win32_bench.sh WINDOWS_BUILD HOST_BENCH_BUILD [STOPWATCH_SECONDS]
#
# WINDOWS_BUILD holds window_facts.txt, tappaloo.exe and the cross-built tools (ui_driver,
# empty_win32_window, label_win32_window, controls_win32_window, timer_window); HOST_BENCH_BUILD
# the host's xtest_click and startup_probe.
# Prints tab-separated lines (scripts/bench makes the table):
#   w32size   BYTES  DLLS  DLLS_NOT_OF_WINDOWS
#   w32clicks CASE   COUNTED  SENT  CLICKS_PER_SECOND  MS_TO_COUNTED  LONGEST_UNANSWERED_MS
#   w32ticks  CASE   COUNTED  DUE  SETTIMER_COUNTED  SETTIMER_DUE  CLICKS_COUNTED  CLICKS_SENT
#   w32startup PROGRAM  DRAWN_MS  MAPPED_MS  RSS_KIB  RUNS
set -euo pipefail
windows_build=$(realpath "$1")
host_build=$(realpath "$2")
stopwatch_seconds=${3:-60}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/win32/win32_lib.sh"

app=$windows_build/app/tappaloo.exe
driver=$windows_build/tests/win32/ui_driver.exe
facts=$windows_build/window_facts.txt
empty=$windows_build/bench/win32/empty_win32_window.exe
label_window=$windows_build/bench/win32/label_win32_window.exe
controls_window=$windows_build/bench/win32/controls_win32_window.exe
timer=$windows_build/bench/win32/timer_window.exe
clicker=$host_build/tests/e2e/xtest_click
probe=$host_build/bench/startup_probe
[ -f "$app" ] || app=$(find "$windows_build" -name tappaloo.exe -print -quit)
for f in "$app" "$driver" "$facts" "$empty" "$label_window" "$controls_window" "$timer" "$clicker" "$probe"; do
  [ -e "$f" ] || { echo "win32_bench: $f is missing" >&2; exit 1; }
done
wine_dir=$windows_build/wine-bench
work=$wine_dir/work
say() { echo "win32_bench: $*" >&2; }

# The prefix afresh (plain top-level windows: the start-up probe watches those), the display,
# and a server that stays up between the programs.
WINE_MANAGED=Y wine_make_prefix "$wine_dir" >&2
wine_start_display "$wine_dir" >&2
wine_base_env "$wine_dir"
wineserver -p
bench_done() {
  set +e
  [ -n "${W32_PID:-}" ] && kill "$W32_PID" 2>/dev/null
  wineserver -k
  wineserver -w
  wine_stop_display "$wine_dir"
}
trap bench_done EXIT
mkdir -p "$work"
w32_begin "$app" "$driver" "$facts" "$wine_dir" "$work"
trap bench_done EXIT
now_ms() { echo $(($(date +%s%N) / 1000000)); }

say "size and DLLs"
dlls=$(x86_64-w64-mingw32-objdump -p "$app" | awk '/DLL Name:/ { print tolower($3) }' | sort -u)
# What every Windows installation has: its own DLLs and the C runtime it ships.
foreign=$(grep -v -E '^(kernel32|user32|gdi32|comctl32|comdlg32|advapi32|shell32|shlwapi|ole32|oleaut32|oleacc|uxtheme|dwmapi|shcore|imm32|winmm|version|msvcrt|ucrtbase|ntdll|rpcrt4|bcrypt|ws2_32|msimg32|api-ms-win-[a-z0-9-]+)\.dll$' <<<"$dlls" || true)
printf 'w32size\t%s\t%s\t%s\n' "$(stat -c %s "$app")" "$(echo $dlls | tr ' ' ',')" "$(echo $foreign | tr ' ' ',')"

# screen_point CAPTION X Y: the screen position of client pixel X, Y.
screen_point() {
  w32_frame "$1"
  echo $((W32_CX + $2)) $((W32_CY + $3))
}
control_point() {
  local x y
  read -r x y <<<"${FACTS[frm_Main.$1]}"
  screen_point "${FACTS[main_caption]}" "$x" "$y"
}
# bar_value NAME: the value of the real bar of the main window at the control's place.
bar_value() {
  local x y
  read -r x y <<<"${FACTS[frm_Main.$1]}"
  w32_driver bar "${FACTS[main_caption]}" "$x" "$y" || echo 0
}
start_game() {
  w32_start
  sleep 0.5
}
quit_game() {
  w32_click frm_Main.cmb_Close
  w32_wait_exit 15 || { kill "$W32_PID"; W32_PID=""; }
}
reference_label() {
  w32_driver text "Timer window"
}
start_reference() {
  wine "$timer" "$@" >/dev/null 2>&1 &
  W32_PID=$!
  w32_wait "Timer window"
  sleep 0.5
}
stop_reference() {
  kill "$W32_PID" 2>/dev/null
  wait "$W32_PID" 2>/dev/null || true
  W32_PID=""
}

# ping_start CAPTION: the driver pings the window in the background for as long as a burst may
# take; ping_finish waits for it and leaves the longest wait for an answer, in ms, in ping_ms.
ping_start() {
  w32_driver ping "$1" 30 >"$work/ping.txt" 2>/dev/null &
  ping_pid=$!
}
ping_finish() {
  wait "$ping_pid" || true
  ping_ms=$(sed -n 's/^ping longest=\([0-9.]*\).*/\1/p' "$work/ping.txt")
}

say "10000 XTest clicks (the time attack's largest target, then a plain button)"
start_game
w32_choose frm_Main.Combo6 17
w32_click frm_Main.Command7
w32_settle
read -r x y < <(control_point Command6)
# Meanwhile the window is asked for an answer every 10 ms, as a window manager's ping.
ping_start "${FACTS[main_caption]}"
started=$(now_ms)
sent=$("$clicker" "$x" "$y" 10000)
if w32_driver wait "${FACTS[box_caption]}" 60 2>/dev/null; then
  to_counted=$(($(now_ms) - started))
  counted=10000
  w32_answer_box
else
  to_counted=-1
  counted=0
  for bar in pgb_Mil2 pgb_Sen2 pgb_Hand2 pgb_Ten2 pgb_One2; do
    counted=$((counted * 10 + $(bar_value "$bar")))
  done
fi
ms=$(awk '{ print $4 }' <<<"$sent")
ping_finish
printf 'w32clicks\ttappaloo (Command6, target 10000)\t%s\t10000\t%.0f\t%s\t%s\n' "$counted" "$(awk -v ms="$ms" 'BEGIN { print 10000000 / ms }')" "$to_counted" "${ping_ms:--}"
quit_game

start_reference 0
read -r x y < <(screen_point "Timer window" 100 100)
ping_start "Timer window"
started=$(now_ms)
sent=$("$clicker" "$x" "$y" 10000)
for _ in $(seq 600); do
  [[ $(reference_label) == *"clicks=10000" ]] && break
  sleep 0.1
done
to_counted=$(($(now_ms) - started))
counted=$(reference_label | sed 's/.*clicks=//')
ms=$(awk '{ print $4 }' <<<"$sent")
ping_finish
printf 'w32clicks\tplain BUTTON\t%s\t10000\t%.0f\t%s\t%s\n' "$counted" "$(awk -v ms="$ms" 'BEGIN { print 10000000 / ms }')" "$to_counted" "${ping_ms:--}"
stop_reference

due() { awk -v ms="$1" -v interval="$2" 'BEGIN { printf "%d", ms / interval }'; }

# Times are the host's clock read just before a click is sent (by the XTest clicker, which
# starts in a millisecond or two) and just after the driver, polling every 5 ms, has seen a
# message box: good to a tick of 10 ms, and the same for the game and the reference.

# The stopwatch idle: a click starts it, a click on STOP after STOPWATCH_SECONDS ends it; the
# ticks are read from its bars (ten to a stopwatch second, the ticks' own bar below them).
stopwatch_ticks() {
  local ticks seconds
  ticks=$(bar_value pgb_None2)
  seconds=$(($(bar_value pgb_None) + $(bar_value pgb_Sec) + 60 * $(bar_value pgb_Min)))
  echo $((10 * seconds + ticks))
}

say "ticks: the stopwatch idle, ${stopwatch_seconds} s, then SetTimer(60) the same way"
start_game
w32_choose frm_Main.Combo6 17
w32_click frm_Main.Command7
w32_settle
read -r x y < <(control_point Command6)
read -r sx sy < <(control_point Command4)
t0=$(now_ms)
"$clicker" "$x" "$y" 1 >/dev/null
sleep "$stopwatch_seconds"
t1=$(now_ms)
"$clicker" "$sx" "$sy" 1 >/dev/null
w32_settle
game_ticks=$(stopwatch_ticks) game_due=$(due $((t1 - t0)) 60)
quit_game
start_reference 60
read -r x y < <(screen_point "Timer window" 100 100)
read -r sx sy < <(screen_point "Timer window" 250 20)
t0=$(now_ms)
"$clicker" "$x" "$y" 1 >/dev/null
sleep "$stopwatch_seconds"
t1=$(now_ms)
"$clicker" "$sx" "$sy" 1 >/dev/null
sleep 0.3
ref_ticks=$(reference_label | sed 's/ticks=\([0-9]*\).*/\1/') ref_due=$(due $((t1 - t0)) 60)
stop_reference
printf 'w32ticks\tstopwatch (60 ms), idle, %s s\t%s\t%s\t%s\t%s\t0\t0\n' "$stopwatch_seconds" "$game_ticks" "$game_due" "$ref_ticks" "$ref_due"

say "ticks: the stopwatch under 1000 clicks/s (10000 clicks, the largest target: 10 s)"
start_game
w32_choose frm_Main.Combo6 17
w32_click frm_Main.Command7
w32_settle
read -r x y < <(control_point Command6)
t0=$(now_ms)
"$clicker" "$x" "$y" 10000 1 1000 >/dev/null
t_sent=$(now_ms)
# The record comes with the 10000th click: every click counted.
load_counted=0
w32_driver wait "${FACTS[box_caption]}" 60 >/dev/null 2>&1 && load_counted=10000
game_ticks=$(stopwatch_ticks)
# A tick goes after the clicks made before it, however long they were queued: the run lasts
# from the first click to the last one made (the clicker's last, at 9.999 s), even where the
# game takes longer to work through them and the record comes later.
game_due=$(due $((t_sent - t0)) 60)
w32_answer_box || true
quit_game
start_reference 60
read -r x y < <(screen_point "Timer window" 100 100)
read -r sx sy < <(screen_point "Timer window" 250 20)
t0=$(now_ms)
"$clicker" "$x" "$y" 10000 1 1000 >/dev/null
t1=$(now_ms)
"$clicker" "$sx" "$sy" 1 >/dev/null
sleep 0.3
label=$(reference_label)
ref_ticks=$(sed 's/ticks=\([0-9]*\).*/\1/' <<<"$label") ref_due=$(due $((t1 - t0)) 60)
stop_reference
printf 'w32ticks\tstopwatch (60 ms), 1000 clicks/s, 10 s\t%s\t%s\t%s\t%s\t%s\t10000\n' "$game_ticks" "$game_due" "$ref_ticks" "$ref_due" "$load_counted"

# The gauge with "10": its 600th tick fills it and brings the record; the due ticks are the
# time from the first click to the record ÷ 10 ms.
gauge() {
  local load=$1 label counted
  start_game
  w32_tab 1
  w32_type frm_Main.Combo3 10
  w32_click frm_Main.cmb_Setting2
  w32_settle
  read -r x y < <(control_point cmb_Start2)
  if [ "$load" = idle ]; then
    t0=$(now_ms)
    "$clicker" "$x" "$y" 1 >/dev/null
  else
    t0=$(now_ms)
    "$clicker" "$x" "$y" 7000 1 1000 >/dev/null &
    clicker_pid=$!
  fi
  w32_driver wait "${FACTS[box_caption]}" 60 >/dev/null 2>&1
  t1=$(now_ms)
  [ "$load" = idle ] || wait "$clicker_pid"
  counted=0
  for bar in pgb_Hand pgb_Ten pgb_One; do counted=$((counted * 10 + $(bar_value "$bar"))); done
  # The gauge's ticks keep time from the first click: the 600th falls due 6 s after it, even
  # when the record comes later because clicks made before then were still queued. The clicks
  # made in time are the ones the clicker had sent by then.
  gauge_due=$(due $((t1 - t0)) 10) gauge_clicks=$counted gauge_sent=$(((t1 - t0) < 6000 ? (t1 - t0) + 1 : 6001))
  w32_answer_box || true
  quit_game
}
reference_gauge() {
  local load=$1
  start_reference 10 600
  read -r x y < <(screen_point "Timer window" 100 100)
  if [ "$load" = idle ]; then
    t0=$(now_ms)
    "$clicker" "$x" "$y" 1 >/dev/null
  else
    t0=$(now_ms)
    "$clicker" "$x" "$y" 7000 1 1000 >/dev/null &
    clicker_pid=$!
  fi
  w32_driver wait "Timer window done" 30 >/dev/null 2>&1
  t1=$(now_ms)
  [ "$load" = idle ] || wait "$clicker_pid"
  ref_due=$(due $((t1 - t0)) 10)
  stop_reference
}
for load in idle 1000; do
  say "ticks: the gauge with \"10\" ($load), then SetTimer(10) to 600 ticks the same way"
  gauge "$load"
  reference_gauge "$load"
  if [ "$load" = idle ]; then
    printf 'w32ticks\tgauge "10" (10 ms), full gauge, idle\t600\t%s\t600\t%s\t0\t0\n' "$gauge_due" "$ref_due"
  else
    printf 'w32ticks\tgauge "10" (10 ms), full gauge, 1000 clicks/s\t600\t%s\t600\t%s\t%s\t%s\n' "$gauge_due" "$ref_due" "$gauge_clicks" "$gauge_sent"
  fi
done

say "start-up to the first window drawn, in turn with the references"
for program in "$app" "$empty" "$label_window" "$controls_window"; do
  name=$(basename "$program" .exe)
  printf '#!/bin/sh\nexec wine "%s"\n' "$program" >"$work/$name"
  chmod +x "$work/$name"
done
"$probe" startup 15 "$work/tappaloo" "$work/empty_win32_window" "$work/label_win32_window" "$work/controls_win32_window" | sed 's/^startup/w32startup/'
