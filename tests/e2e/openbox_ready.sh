# wait_openbox_ready: waits until the openbox just started on $DISPLAY manages windows. It owns
# the screen (its _NET_SUPPORTING_WM_CHECK) well before its event loop runs, and a window mapped
# in between is never mapped at all; a desktop switch is answered only from that loop. Returns
# non-zero after about 10 s. Sourced by scripts that start openbox; defines nothing else.
wait_openbox_ready() {
  local _
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  for _ in $(seq 250); do
    xdotool set_desktop 1 2>/dev/null
    sleep 0.02
    [ "$(xdotool get_desktop 2>/dev/null)" = 1 ] && break
  done
  xdotool set_desktop 0 2>/dev/null
  for _ in $(seq 250); do
    [ "$(xdotool get_desktop 2>/dev/null)" = 0 ] && return 0
    sleep 0.02
  done
  return 1
}
