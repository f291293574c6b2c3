#!/usr/bin/env bash
# The real program on sway's headless compositor, once natively on Wayland (no X server: the
# program takes wayland itself) and once through sway's XWayland (the program takes X first).
# Each run: the main window opens and draws; a time attack of 100 is played with real pointer
# and keyboard input (wl_input's virtual devices: after 99 clicks no record, the 100th brings
# the record message); a click on the main window behind the message box, then Enter, closes
# the box; the version window comes up on the screen with its client size, and a click on the
# main window behind it, then Enter, closes it; the compositor's resize command leaves the main
# window at its size; Quit ends the program with status 0. Screenshots (grim) stay in the
# output folder: native_*.png and xwayland_*.png.
#
# sway refuses to run as root: run as root (as CI does), the compositor and the program run as
# the unprivileged user nobody, from a runtime folder of their own under /tmp.
#
#   sway_e2e.sh PATH/TO/tappaloo OUTPUT_DIR PATH/TO/wl_input
set -u
source "$(dirname "$0")/../e2e/tappaloo_lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
e2e_begin "$@"
wl_input_tool=${3:?"usage: $0 PATH/TO/tappaloo OUTPUT_DIR PATH/TO/wl_input"}
test_need sway swaymsg grim convert compare python3

screen_width=1024
screen_height=768
time_targets_down=5     # "100": the sixth entry of the target list
# Evdev key codes.
key_enter=28
key_home=102
key_down=108

# The compositor's user and its runtime folder, which the program and its screenshots share.
RUN=$(mktemp -d /tmp/tappaloo-sway.XXXXXX)
chmod 755 "$RUN"
mkdir "$RUN/xdg" "$RUN/bin" "$RUN/out"
cp "$E2E_APP" "$RUN/bin/tappaloo"
cp "$wl_input_tool" "$RUN/bin/wl_input"
as_user=()
if [ "$(id -u)" = 0 ]; then
  chown -R nobody:nogroup "$RUN/xdg" "$RUN/out"
  # sway's XWayland, run as nobody, listens in the X sockets' folder: the one root's X servers
  # use, made as they make it where none has run yet.
  [ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 700 "$RUN/xdg"
# The leak checker's suppressions, where the compositor's user can read them.
if [[ "${LSAN_OPTIONS:-}" == *suppressions=* ]]; then
  supp=${LSAN_OPTIONS#*suppressions=}
  supp=${supp%%:*}
  cp "$supp" "$RUN/lsan.supp" && chmod 644 "$RUN/lsan.supp"
  LSAN_OPTIONS=${LSAN_OPTIONS/"suppressions=$supp"/"suppressions=$RUN/lsan.supp"}
fi
cleanup_run() {
  e2e_stop_all
  rm -rf "$RUN"
}
trap cleanup_run EXIT

# user_env COMMAND...: a command as the compositor's user, in the session's environment only.
# Started with & it is the process whose id $! gives: the background shell becomes the command.
user_env() {
  exec env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 HOME="$RUN/xdg" XDG_RUNTIME_DIR="$RUN/xdg" \
    ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY=$WAYLAND_DISPLAY} ${SESSION_DISPLAY:+DISPLAY=$SESSION_DISPLAY} \
    ${SESSION_PLATFORM:+QT_QPA_PLATFORM=$SESSION_PLATFORM} ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS} \
    "${as_user[@]}" "$@"
}

cat >"$RUN/sway.config" <<EOF
output HEADLESS-1 mode ${screen_width}x${screen_height} position 0 0
xwayland force
focus_follows_mouse no
exec sh -c 'echo "\$DISPLAY" > $RUN/xdg/x-display'
EOF
chmod 644 "$RUN/sway.config"

started=$(date +%s.%N)
env -i PATH=/usr/bin:/bin HOME="$RUN/xdg" XDG_RUNTIME_DIR="$RUN/xdg" WLR_BACKENDS=headless \
  WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 "${as_user[@]}" sway -c "$RUN/sway.config" \
  >"$E2E_WORK/sway.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 200); do
  SWAYSOCK=$(ls "$RUN"/xdg/sway-ipc.*.sock 2>/dev/null | head -n 1)
  WAYLAND_DISPLAY=$(cd "$RUN/xdg" && ls -d wayland-* 2>/dev/null | grep -v lock | head -n 1)
  [ -n "$SWAYSOCK" ] && [ -n "$WAYLAND_DISPLAY" ] && [ -s "$RUN/xdg/x-display" ] && break
  kill -0 "${E2E_PIDS[-1]}" 2>/dev/null || test_fail "sway ended: $(tail -n 5 "$E2E_WORK/sway.log")"
  sleep 0.05
done
[ -n "$SWAYSOCK" ] && [ -s "$RUN/xdg/x-display" ] || test_fail "sway did not come up: $(tail -n 5 "$E2E_WORK/sway.log")"
export SWAYSOCK WAYLAND_DISPLAY
X_DISPLAY=$(cat "$RUN/xdg/x-display")
test_log "sway on $WAYLAND_DISPLAY, its XWayland on $X_DISPLAY"

# The devices sway's seat lacks, held for the whole test; each command is answered with "ok".
coproc INPUT { user_env "$RUN/bin/wl_input" "$screen_width" "$screen_height" 2>>"$E2E_WORK/wl_input.log"; }
E2E_PIDS+=($INPUT_PID)
read -r -t 10 answer <&"${INPUT[0]}" && [ "$answer" = ready ] || test_fail "wl_input: $(cat "$E2E_WORK/wl_input.log")"
input() {
  echo "$*" >&"${INPUT[1]}"
  read -r -t 30 answer <&"${INPUT[0]}" && [ "$answer" = ok ] || test_fail "wl_input did not take \"$*\""
}

# window TITLE: "X Y WIDTH HEIGHT SHELL FLOATING SURFACE_WIDTH SURFACE_HEIGHT" of the
# program's window with that title: where its client area lies on the screen, the room that sway
# gives it and the size of what the program draws there; nothing when there is none.
window() {
  swaymsg -t get_tree -r | python3 -c '
import json, sys
title, pid = sys.argv[1], int(sys.argv[2])
def walk(node, floating):
    if node.get("pid") == pid and node.get("name") == title:
        r, w, g = node["rect"], node["window_rect"], node["geometry"]
        # sway centres a surface smaller than the room it gives it.
        x = r["x"] + w["x"] + max(0, (w["width"] - g["width"]) // 2)
        y = r["y"] + w["y"] + max(0, (w["height"] - g["height"]) // 2)
        print(x, y, w["width"], w["height"], node.get("shell"), int(floating), g["width"], g["height"])
        sys.exit(0)
    for child in node.get("nodes", []):
        walk(child, floating)
    for child in node.get("floating_nodes", []):
        walk(child, True)
walk(json.load(sys.stdin), False)' "$1" "$APP_PID"
}
# windows: the program's windows, in sway's order, with the one that has the keyboard and the
# ones marked urgent: for failure messages.
windows() {
  swaymsg -t get_tree -r | python3 -c '
import json, sys
def walk(node):
    if node.get("pid") == int(sys.argv[1]):
        print("[%s%s%s]" % (node["name"], " focused" if node["focused"] else "", " urgent" if node["urgent"] else ""), end=" ")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$APP_PID"
}
# wait_focused TITLE: waits until the program's window with that title has the keyboard; fails
# after 10 s.
wait_focused() {
  for _ in $(seq 100); do
    windows | grep -qF "[$1 focused" && return 0
    sleep 0.1
  done
  return 1
}
# click_at X Y W H PX PY: a click at PX, PY pixels in the client area at X, Y.
click_at() {
  input move $(($1 + $5)) $(($2 + $6))
  input click 1
}
# shoot NAME X Y W H: a screenshot of that part of the screen, to NAME.png.
shoot() {
  (user_env grim -g "$2,$3 $4x$5" "$RUN/out/$1.png") && cp "$RUN/out/$1.png" "$E2E_WORK/$1.png" \
    || test_fail "grim could not take $1"
}

# play MODE: one run of the program; MODE native or xwayland.
play() {
  local mode=$1 shell x y w h floating box bx by bw bh vx vy vw vh rx ry rw rh
  case $mode in
    native) SESSION_DISPLAY="" expected_shell=xdg_shell ;;
    xwayland) SESSION_DISPLAY=$X_DISPLAY expected_shell=xwayland ;;
  esac
  SESSION_PLATFORM=""
  local run_started
  run_started=$(date +%s.%N)
  user_env "$RUN/bin/tappaloo" >"$E2E_WORK/${mode}_app.log" 2>&1 &
  APP_PID=$!
  E2E_PIDS+=($APP_PID)
  read -r x y w h shell floating < <(wait_window "$E2E_MAIN_TITLE") \
    || test_fail "$mode: the main window did not open: $(cat "$E2E_WORK/${mode}_app.log")"
  [ "$shell" = "$expected_shell" ] || test_fail "$mode: the main window runs on $shell, not $expected_shell"
  [ "$w $h" = "${FACTS[frm_Main.client]}" ] || test_fail "$mode: the main window's client area is ${w}x$h, not ${FACTS[frm_Main.client]}"
  test_log "$mode: the main window ($shell) at $x,$y, ${w}x$h"
  shoot "${mode}_main" "$x" "$y" "$w" "$h"
  # The window is drawn: its caption's text is dark on the light tab page.
  dark=$(e2e_dark_pixels "$E2E_WORK/${mode}_main.png" 0 0 "$w" "$h")
  [ "$dark" -gt 500 ] || test_fail "$mode: the main window is not drawn ($dark dark pixels)"

  # The compositor's resize command: the window keeps its size.
  swaymsg "[pid=$APP_PID title=\"^Tappaloo!\"] resize set 896 673" >/dev/null
  sleep 0.5
  read -r rx ry rw rh _ _ sw sh < <(wait_window "$E2E_MAIN_TITLE")
  shoot "${mode}_resized" 0 0 "$screen_width" "$screen_height"
  [ "$sw $sh" = "${FACTS[frm_Main.client]}" ] || test_fail "$mode: after sway's resize the main window draws ${sw}x$sh"
  # Through XWayland the resize reaches the X window itself, which takes its size back; natively
  # sway keeps the room it made around the window, which stays at its size in the middle.
  [ "$mode" = native ] || [ "$rw $rh" = "${FACTS[frm_Main.client]}" ] || test_fail "$mode: after sway's resize the main window is ${rw}x$rh"
  x=$rx y=$ry
  test_log "$mode: after sway's resize to 896x673 the main window draws ${sw}x$sh (sway's frame: ${rw}x$rh)"

  # A time attack of 100 with the virtual pointer and keyboard.
  click_at "$x" "$y" "$w" "$h" "${time_target[@]}"
  sleep 0.5
  input key $key_home
  for _ in $(seq $time_targets_down); do input key $key_down; done
  input key $key_enter
  sleep 0.3
  click_at "$x" "$y" "$w" "$h" "${time_toggle[@]}"
  sleep 0.3
  [ -z "$(window Tappaloo)" ] || test_fail "$mode: a message came up at the toggle: no target was chosen"
  input move $((x + ${time_click[0]})) $((y + ${time_click[1]}))
  input click 99
  sleep 1
  [ -z "$(window Tappaloo)" ] || test_fail "$mode: the record came up before the 100th click"
  input click 1
  read -r bx by bw bh _ < <(wait_window Tappaloo) || test_fail "$mode: no record message after 100 clicks"
  test_log "$mode: 99 clicks, no record; the 100th brought the record message (${bw}x$bh at $bx,$by)"
  shoot "${mode}_record" "$x" "$y" "$w" "$h"

  # A click on the main window behind the box brings that window up; Enter still closes the box.
  sleep 0.6 # a box takes Enter only 500 ms after it opened
  click_at "$x" "$y" "$w" "$h" 20 60
  wait_focused Tappaloo || test_fail "$mode: after a click on the main window the record message has not the keyboard: $(windows)"
  sleep 0.6 # a box shown again takes Enter only 500 ms after
  shoot "${mode}_record_back" "$x" "$y" "$w" "$h"
  input key $key_enter
  wait_window_gone Tappaloo || test_fail "$mode: after a click on the main window, Enter did not close the record message: $(windows)"
  test_log "$mode: a click on the main window behind the record message, then Enter, closed it"

  # The version window: on the screen, with its client size.
  click_at "$x" "$y" "$w" "$h" "${version_button[@]}"
  read -r vx vy vw vh _ < <(wait_window "$E2E_VERSION_TITLE") || test_fail "$mode: the version window did not open"
  test_log "$mode: the version window at $vx,$vy, client ${vw}x$vh"
  version_window_checks "$mode" "$vx" "$vy" "$vw" "$vh" "$screen_width" "$screen_height"
  version_window_drawn "$mode" "${mode}_version" "$vx" "$vy" "$vw" "$vh" "$screen_width" "$screen_height"
  sleep 0.6
  click_at "$x" "$y" "$w" "$h" 20 60
  wait_focused "$E2E_VERSION_TITLE" || test_fail "$mode: after a click on the main window the version window has not the keyboard: $(windows)"
  input key $key_enter
  wait_window_gone "$E2E_VERSION_TITLE" || test_fail "$mode: after a click on the main window, Enter did not close the version window: $(windows)"
  test_log "$mode: a click on the main window behind the version window, then Enter, closed it"

  # The main window takes input again once it has the keyboard back.
  wait_focused "$E2E_MAIN_TITLE" || test_fail "$mode: the main window has not the keyboard back: $(windows)"
  click_at "$x" "$y" "$w" "$h" "${close_main[@]}"
  if ! e2e_wait_exit "$APP_PID" 20; then
    # Where the program hangs, for the failure's log.
    command -v gdb >/dev/null && gdb -p "$APP_PID" -batch -ex "thread apply all bt" >"$E2E_WORK/${mode}_hang.txt" 2>&1
    test_fail "$mode: Quit did not end the program (windows left: $(windows); threads in ${mode}_hang.txt)"
  fi
  [ "$E2E_EXIT_STATUS" = 0 ] || test_fail "$mode: the program ended with status $E2E_EXIT_STATUS"
  test_log "$mode: Quit, status 0 ($(elapsed "$run_started") s)"
}

play native
play xwayland
test_log "passed: natively and through XWayland ($(elapsed "$started") s with sway's start)"
