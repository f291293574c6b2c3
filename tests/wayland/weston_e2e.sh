#!/usr/bin/env bash
# The real program on weston, a compositor that places windows where it likes, once natively on
# Wayland (QT_QPA_PLATFORM=wayland) and once through weston's XWayland (the program takes X
# first). weston runs nested in an Xvfb (its X11 back end), so that xdotool on the Xvfb is its
# pointer and keyboard and ImageMagick's import takes its screen; its debug protocol's scene
# graph says where each window is. Each run: the main window opens and draws; a time attack of
# 100 is played with real clicks and keys (after 99 clicks no record, the 100th brings the
# record message); a click on the main window behind the message box, then Enter, closes the
# box; the version window comes up wholly on the screen with its size, and a click on its OK
# closes it (five times, as weston places it anew each time); Quit ends the program with status
# 0. Screenshots stay in the output folder: native_*.png and xwayland_*.png.
#
#   weston_e2e.sh PATH/TO/tappaloo OUTPUT_DIR
set -u
source "$(dirname "$0")/../e2e/tappaloo_lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
e2e_begin "$@"
test_need weston weston-debug Xvfb xdotool xwininfo import convert python3

screen_width=1280
screen_height=1024
time_targets_down=5 # "100": the sixth entry of the target list
# weston places a window at random where it fits the size the window has when it is mapped; the
# version window, mapped at its smallest size and grown where it was, ran off the screen in four
# of eight openings natively and in one of eight through XWayland.
version_rounds=5

# The session's runtime folder, the compositor's and the program's.
RUN=$(mktemp -d /tmp/tappaloo-weston.XXXXXX)
mkdir -m 700 "$RUN/xdg"
# weston's XWayland listens in the X sockets' folder, made as X servers make it where none has
# run yet.
[ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
cleanup_run() {
  e2e_stop_all
  rm -rf "$RUN"
}
trap cleanup_run EXIT

started=$(date +%s.%N)
xvfb_start "$E2E_WORK/xvfb.log" "${screen_width}x$screen_height"
E2E_PIDS+=("$XVFB_PID")
test_log "Xvfb on $XVFB_DISPLAY"

# session_env COMMAND...: a command in the session's environment only. Started with & it is the
# process whose id $! gives: the background shell becomes the command.
session_env() {
  exec env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 HOME="$RUN" XDG_RUNTIME_DIR="$RUN/xdg" \
    ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY=$WAYLAND_DISPLAY} ${SESSION_DISPLAY:+DISPLAY=$SESSION_DISPLAY} \
    ${SESSION_PLATFORM:+QT_QPA_PLATFORM=$SESSION_PLATFORM} ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS} "$@"
}

# weston, with the debug protocol for its scene graph; the whole of the Xvfb's screen is its.
WAYLAND_DISPLAY=tappaloo-weston-$$
SESSION_DISPLAY=$XVFB_DISPLAY session_env weston --backend=x11-backend.so --use-pixman --no-config \
  --width=$screen_width --height=$screen_height --socket="$WAYLAND_DISPLAY" --xwayland --debug \
  >"$E2E_WORK/weston.log" 2>&1 &
E2E_PIDS+=($!)
X_DISPLAY=""
for _ in $(seq 200); do
  X_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$E2E_WORK/weston.log")
  [ -S "$RUN/xdg/$WAYLAND_DISPLAY" ] && [ -n "$X_DISPLAY" ] && break
  kill -0 "${E2E_PIDS[-1]}" 2>/dev/null || test_fail "weston ended: $(tail -n 5 "$E2E_WORK/weston.log")"
  sleep 0.05
done
[ -n "$X_DISPLAY" ] || test_fail "weston did not come up: $(tail -n 5 "$E2E_WORK/weston.log")"
export WAYLAND_DISPLAY
test_log "weston on $WAYLAND_DISPLAY, its XWayland on $X_DISPLAY"

# scene: weston's scene graph, as its debug protocol prints it.
scene() { (SESSION_DISPLAY="" session_env weston-debug scene-graph) 2>/dev/null; }

# views: the desktop's windows from the top down, one a line: "LEFT TOP RIGHT BOTTOM TITLE".
views() {
  scene | python3 -c '
import re, sys
title = None
for line in sys.stdin:
    m = re.search(r"top-level window \x27(.*)\x27", line)
    if m:
        title, place = m.group(1), None
        continue
    if title is None:
        continue
    m = re.search(r"position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)", line)
    if m:
        place = " ".join(m.groups())
    if "outputs:" in line:
        if place:
            print(place, title)
        title = None'
}

# window TITLE: "X Y WIDTH HEIGHT" of the client area of the program's window with that title,
# natively followed by "LEFT TOP OUTER_WIDTH OUTER_HEIGHT" of the whole window: natively its view
# in the scene graph, the window with the classic frame that it draws itself (weston draws no
# frames), through XWayland the X window on weston's X server. Nothing when there is none.
window() {
  local title=$1 id
  if [ "$mode" = native ]; then
    views | awk -v title="$title" -v top="$(frame_top "$title")" '{ t = $0; for (i = 1; i <= 4; i++) sub(/^[^ ]+ /, "", t) }
      t == title { print $1 + 3, $2 + top, $3 - $1 - 6, $4 - $2 - top - 3, $1, $2, $3 - $1, $4 - $2; exit }'
    return
  fi
  for id in $(DISPLAY=$X_DISPLAY xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
    if [ "$(DISPLAY=$X_DISPLAY xdotool getwindowname "$id" 2>/dev/null)" = "$title" ]; then
      DISPLAY=$X_DISPLAY e2e_client_geometry "$id"
      return
    fi
  done
}
# frame_top TITLE: the height of the classic frame's top, its caption bar with the border: the
# explanation window is a tool window with a small caption bar.
frame_top() { if [ "$1" = "$E2E_EXPLANATION_TITLE" ]; then echo 18; else echo 22; fi; }
# top_window: the title of the top one of the program's windows.
top_window() {
  views | awk -v a="$E2E_MAIN_TITLE" -v b="$E2E_VERSION_TITLE" -v c="$E2E_EXPLANATION_TITLE" -v d=Tappaloo '
    { t = $0; for (i = 1; i <= 4; i++) sub(/^[^ ]+ /, "", t) }
    t == a || t == b || t == c || t == d { print t; exit }'
}
# wait_views COUNT: waits until the desktop shows COUNT windows of the program's, at most 3 s: weston
# fades a window out for a moment after it has gone, and a screenshot to be looked at waits for
# that.
wait_views() {
  for _ in $(seq 30); do
    [ "$(views | awk -v a="$E2E_MAIN_TITLE" -v b="$E2E_VERSION_TITLE" -v c=Tappaloo '
      { t = $0; for (i = 1; i <= 4; i++) sub(/^[^ ]+ /, "", t) } t == a || t == b || t == c { n++ } END { print n + 0 }')" = "$1" ] && return 0
    sleep 0.1
  done
}
# wait_top TITLE: waits until that window of the program's is the top one; fails after 10 s.
wait_top() {
  for _ in $(seq 100); do
    [ "$(top_window)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# weston's X11 back end takes the Xvfb's pointer moves as relative ones: a move to the corner,
# where both stop, brings weston's pointer to the Xvfb's, and every absolute move from then on
# lands at the same place in both.
DISPLAY=$XVFB_DISPLAY xdotool mousemove 0 0 sleep 0.2 mousemove 100 100
for _ in $(seq 50); do
  # The stock cursor's hot spot is 5 px in and down.
  scene | grep -A 1 'cursor' | grep -q 'position: (95, 95)' && break
  sleep 0.1
done
scene | grep -A 1 'cursor' | grep -q 'position: (95, 95)' || test_fail "weston's pointer did not follow the Xvfb's"

# click_at X Y PX PY: a real click at PX, PY pixels in the client area at X, Y.
click_at() { DISPLAY=$XVFB_DISPLAY xdotool mousemove $(($1 + $3)) $(($2 + $4)) click 1; }
# keys KEY...: real key presses into the window that has weston's keyboard.
keys() { DISPLAY=$XVFB_DISPLAY xdotool key "$@"; }
# shoot NAME X Y W H: a screenshot of that part of the screen, to NAME.png.
shoot() {
  DISPLAY=$XVFB_DISPLAY import -window root -crop "$4x$5+$2+$3" +repage "$E2E_WORK/$1.png" \
    || test_fail "import could not take $1"
}

# Natively the windows draw the classic frame and caption bar themselves (weston offers no
# server-side decorations). Their boxes stand at the caption bar's right end, 5 px down: 16 x 14 px
# (a tool window's small caption bar: 12 x 10 px), close 20 px in from the window's right edge
# (16 px), maximise 38 px, minimise 54 px; a box's glyph lies inside its 2 px raised edge.
#
# colour_pixels IN.png X Y W H COLOUR: how many pixels of the box are of that colour.
colour_pixels() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -alpha off -fill white +opaque "$6" -fill black -opaque "$6" \
    -format '%[fx:round(w*h*(1-mean))]' info:
}
# settled_shot OUT.png LEFT TOP WIDTH HEIGHT: a screenshot of the screen once that box of it has
# stopped changing (weston fades a window in as it maps it), at most 3 s.
settled_shot() {
  local now last=""
  for _ in $(seq 30); do
    DISPLAY=$XVFB_DISPLAY import -window root "$1" || test_fail "import could not take $1"
    now=$(convert "$1" -crop "${4}x${5}+${2}+${3}" +repage rgb:- | md5sum)
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.1
  done
}
# glyph IN.png LEFT TOP WIDTH FROM_RIGHT COLOUR: pixels of COLOUR inside the edge of the 16 x 14
# box FROM_RIGHT px in from the right edge of the window at LEFT, TOP of that WIDTH.
glyph() { colour_pixels "$1" $(($2 + $4 - $5 + 2)) $(($3 + 7)) 12 10 "$6"; }

# main_caption LEFT TOP WIDTH HEIGHT: the main window's caption bar carries minimise, a disabled
# maximise (its glyph engraved in grey, no black) and close, and nothing else (native_caption.png,
# once the window has faded in); a click on the maximise box leaves the window's place and size; a
# drag of the caption moves the window.
main_caption() {
  local left=$1 top=$2 width=$3 height=$4 shot=$E2E_WORK/native_caption.png before now
  local minimise maximise maximise_grey close others nleft ntop nwidth nheight
  settled_shot "$shot" "$left" "$top" "$width" "$height"
  minimise=$(glyph "$shot" "$left" "$top" "$width" 54 black)
  maximise=$(glyph "$shot" "$left" "$top" "$width" 38 black)
  # The engraved glyph: grey, darker than mid-grey, and no black.
  maximise_grey=$(e2e_dark_pixels "$shot" $((left + width - 36)) $((top + 7)) 12 10)
  close=$(glyph "$shot" "$left" "$top" "$width" 20 black)
  others=$(colour_pixels "$shot" $((left + width - 90)) $((top + 5)) 36 14 black)
  [ "$minimise" -gt 0 ] && [ "$close" -gt 0 ] \
    || test_fail "native: the main window's caption bar shows no minimise or no close ($minimise, $close glyph pixels)"
  [ "$maximise" = 0 ] && [ "$maximise_grey" -gt 0 ] \
    || test_fail "native: the main window's maximise box is not drawn disabled ($maximise black, $maximise_grey grey pixels)"
  [ "$others" = 0 ] || test_fail "native: the main window's caption bar shows more boxes ($others black pixels left of minimise)"
  test_log "native: the main window's caption bar: minimise, a disabled maximise, close"

  before=$(window "$E2E_MAIN_TITLE")
  DISPLAY=$XVFB_DISPLAY xdotool mousemove $((left + width - 30)) $((top + 12)) click 1
  sleep 0.5
  now=$(window "$E2E_MAIN_TITLE")
  [ "$now" = "$before" ] || test_fail "native: a click on the disabled maximise box moved or resized the main window ($before, then $now)"
  test_log "native: a click on the disabled maximise box left the main window as it was"

  # The move begins at the press, once the compositor has the program's request: the pointer
  # goes on only after a pause, and the window moves with it from wherever the move began.
  DISPLAY=$XVFB_DISPLAY xdotool mousemove $((left + 150)) $((top + 12)) mousedown 1 sleep 0.5 \
    mousemove $((left + 170)) $((top + 27)) sleep 0.1 mousemove $((left + 190)) $((top + 42)) sleep 0.2 mouseup 1
  now=$(wait_window "$E2E_MAIN_TITLE")
  read -r _ _ _ _ nleft ntop nwidth nheight <<<"$now"
  [ "$nwidth $nheight" = "$width $height" ] && [ "$nleft" -gt "$left" ] && [ "$nleft" -le $((left + 40)) ] \
    && [ "$ntop" -gt "$top" ] && [ "$ntop" -le $((top + 30)) ] \
    || test_fail "native: a drag of the caption by 40, 30 did not move the main window from $left,$top (now: $now)"
  test_log "native: a drag of the caption moved the main window from $left,$top to $nleft,$ntop"
}

# close_only NAME LEFT TOP WIDTH FROM_RIGHT: a small window's caption bar carries its close box
# (FROM_RIGHT px in) and nothing else: no glyph in the 36 px left of it. Waits until the window
# has faded in.
close_only() {
  local name=$1 left=$2 top=$3 width=$4 from_right=$5 shot=$E2E_WORK/native_caption.png close others
  settled_shot "$shot" "$left" "$top" "$width" 22
  close=$(colour_pixels "$shot" $((left + width - from_right + 2)) $((top + 7)) $((from_right - 8)) 6 black)
  others=$(colour_pixels "$shot" $((left + width - from_right - 36)) $((top + 5)) 34 10 black)
  [ "$close" -gt 0 ] && [ "$others" = 0 ] \
    || test_fail "native: the $name's caption bar does not carry its close box alone ($close close pixels, $others black beside)"
  test_log "native: the $name's caption bar carries its close box alone"
}

# play MODE: one run of the program; MODE native or xwayland.
play() {
  mode=$1
  local x y w h bx by bw bh vx vy vw vh ew eh outer run_started dark
  case $mode in
    native) SESSION_DISPLAY="" SESSION_PLATFORM=wayland ;;
    xwayland) SESSION_DISPLAY=$X_DISPLAY SESSION_PLATFORM="" ;;
  esac
  run_started=$(date +%s.%N)
  session_env "$E2E_APP" >"$E2E_WORK/${mode}_app.log" 2>&1 &
  APP_PID=$!
  E2E_PIDS+=($APP_PID)
  local left top outer_width outer_height
  read -r x y w h left top outer_width outer_height < <(wait_window "$E2E_MAIN_TITLE") \
    || test_fail "$mode: the main window did not open: $(cat "$E2E_WORK/${mode}_app.log")"
  [ "$w $h" = "${FACTS[frm_Main.client]}" ] || test_fail "$mode: the main window's client area is ${w}x$h, not ${FACTS[frm_Main.client]}"
  test_log "$mode: the main window at $x,$y, ${w}x$h"
  shoot "${mode}_main" "$x" "$y" "$w" "$h"
  # The window is drawn: its caption's text is dark on the light tab page.
  dark=$(e2e_dark_pixels "$E2E_WORK/${mode}_main.png" 0 0 "$w" "$h")
  [ "$dark" -gt 500 ] || test_fail "$mode: the main window is not drawn ($dark dark pixels)"
  if [ "$mode" = native ]; then
    main_caption "$left" "$top" "$outer_width" "$outer_height"
    convert "$E2E_WORK/native_caption.png" -crop "${outer_width}x$outer_height+$left+$top" +repage "$E2E_WORK/native_main_window.png"
    read -r x y w h _ < <(wait_window "$E2E_MAIN_TITLE")
  fi

  # A time attack of 100 with real clicks and keys.
  click_at "$x" "$y" "${time_target[@]}"
  sleep 0.5
  keys Home $(printf 'Down %.0s' $(seq $time_targets_down)) Return
  sleep 0.3
  click_at "$x" "$y" "${time_toggle[@]}"
  sleep 0.3
  [ -z "$(window Tappaloo)" ] || test_fail "$mode: a message came up at the toggle: no target was chosen"
  DISPLAY=$XVFB_DISPLAY xdotool mousemove $((x + ${time_click[0]})) $((y + ${time_click[1]})) click --repeat 99 --delay 10 1
  sleep 1
  [ -z "$(window Tappaloo)" ] || test_fail "$mode: the record came up before the 100th click"
  DISPLAY=$XVFB_DISPLAY xdotool click 1
  read -r bx by bw bh outer < <(wait_window Tappaloo) || test_fail "$mode: no record message after 100 clicks"
  test_log "$mode: 99 clicks, no record; the 100th brought the record message (${bw}x$bh at $bx,$by)"
  shoot "${mode}_record" 0 0 "$screen_width" "$screen_height"
  if [ "$mode" = native ]; then
    read -r left top outer_width outer_height <<<"$outer"
    close_only "record message" "$left" "$top" "$outer_width" 20
    shoot native_record_box "$left" "$top" "$outer_width" "$outer_height"
  fi


  # A click on the main window behind the box brings that window up; the box comes back over it
  # and Enter still closes it.
  e2e_box_keys_count
  click_at "$x" "$y" 20 60
  wait_top Tappaloo || test_fail "$mode: after a click on the main window the record message is not on top: $(top_window)"
  sleep 0.6 # a box shown again takes Enter only 500 ms after
  wait_views 2
  shoot "${mode}_record_back" 0 0 "$screen_width" "$screen_height"
  keys Return
  wait_window_gone Tappaloo || test_fail "$mode: after a click on the main window, Enter did not close the record message"
  test_log "$mode: a click on the main window behind the record message, then Enter, closed it"

  # Natively the explanation window: a tool window's small caption bar with its close box alone,
  # which closes it.
  if [ "$mode" = native ]; then
    click_at "$x" "$y" "${explanation_button[@]}"
    read -r _ _ ew eh left top outer_width outer_height < <(wait_window "$E2E_EXPLANATION_TITLE") \
      || test_fail "native: the explanation window did not open"
    [ "$ew $eh" = "${FACTS[frm_Exp.client]}" ] \
      || test_fail "native: the explanation window's client area is ${ew}x$eh, not ${FACTS[frm_Exp.client]}"
    close_only "explanation window" "$left" "$top" "$outer_width" 16
    shoot native_explanation "$left" "$top" "$outer_width" "$outer_height"
    DISPLAY=$XVFB_DISPLAY xdotool mousemove $((left + outer_width - 10)) $((top + 10)) click 1
    wait_window_gone "$E2E_EXPLANATION_TITLE" || test_fail "native: a click on the explanation window's close box did not close it"
    wait_top "$E2E_MAIN_TITLE" || test_fail "native: the main window is not back on top: $(top_window)"
    test_log "native: the explanation window (${ew}x$eh) closed by its close box"
  fi

  # The version window, opened a few times (weston places each where it likes): wholly on the
  # screen, with its client size; a click on its OK closes it.
  for round in $(seq $version_rounds); do
    # A window that weston still fades out takes the clicks where it was (through XWayland its
    # frame's shadow reaches beyond it).
    wait_views 1
    click_at "$x" "$y" "${version_button[@]}"
    read -r vx vy vw vh outer < <(wait_window "$E2E_VERSION_TITLE") \
      || test_fail "$mode: the version window did not open (opening $round; the desktop's windows: $(views | tr '\n' ';'))"
    test_log "$mode: the version window's client area at $vx,$vy, ${vw}x$vh${outer:+ (the whole window: $outer)}"
    # shellcheck disable=SC2086 # the whole window's four numbers, where there are any
    version_window_checks "$mode" "$vx" "$vy" "$vw" "$vh" "$screen_width" "$screen_height" $outer
    # The first screenshot is for looking at: weston fades the windows that went (the record
    # message; the version window as first mapped, natively and through XWayland) for a moment,
    # and repaints the screen where they were a little later.
    [ "$round" = 1 ] && wait_views 2 && sleep 1
    version_window_drawn "$mode" "${mode}_version_$round" "$vx" "$vy" "$vw" "$vh" "$screen_width" "$screen_height"
    if [ "$mode" = native ] && [ "$round" = 1 ]; then
      read -r left top outer_width outer_height <<<"$outer"
      close_only "version window" "$left" "$top" "$outer_width" 20
      shoot native_version_window "$left" "$top" "$outer_width" "$outer_height"
    fi
    click_at "$vx" "$vy" "${version_ok[@]}"
    wait_window_gone "$E2E_VERSION_TITLE" \
      || test_fail "$mode: a click on OK at $((vx + ${version_ok[0]})),$((vy + ${version_ok[1]})) did not close the version window"
  done
  test_log "$mode: the version window opened $version_rounds times on the screen; a click on its OK closed it"

  wait_top "$E2E_MAIN_TITLE" || test_fail "$mode: the main window is not back on top: $(top_window)"
  click_at "$x" "$y" "${close_main[@]}"
  e2e_wait_exit "$APP_PID" 20 || test_fail "$mode: Quit did not end the program"
  [ "$E2E_EXIT_STATUS" = 0 ] || test_fail "$mode: the program ended with status $E2E_EXIT_STATUS"
  test_log "$mode: Quit, status 0 ($(elapsed "$run_started") s)"
}

play native
play xwayland
test_log "passed: natively and through XWayland ($(elapsed "$started") s with weston's start)"
