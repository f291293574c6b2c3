#!/usr/bin/env bash
# The count attack's time gauge read from outside as a screen reader reads it: the painted shape
# answers AccessibleObjectFromWindow(OBJID_CLIENT) with a read-only progress bar named after its
# frame, whose value is its width in twips. Read at rest (hidden on the other page, then shown),
# while it runs on real X clicks (every value on its grid of steps, growing), stopped (the value
# is the width drawn), reset, and full while the record is up.
#
#   gauge_accessible_wine.sh TAPPALOO.exe UI_DRIVER.exe EXPECTED_WINDOWS.exe WINE_DIR WORK_DIR
set -u
source "$(dirname "$0")/win32_lib.sh"
w32_begin "$@"

steps=(tab:1 type:Combo3:50 click:cmb_Setting2 click:cmb_Start2 click:cmb_Stop2 click:cmb_Reset2
  click:cmb_Setting2 click:cmb_Start2 wait:7000)
file="$W32_WORK/gauge.road.txt"
w32_expect "$file" "${steps[@]}"
# The definitions' gauge at a step: its width in twips, and its frame's caption.
width_at() { w32_step "$file" "$1" | w32_field /dev/stdin ' name=Shape2 ' w; }
frame=$(w32_step "$file" 0 | w32_text /dev/stdin ' name=Frame1 ')
# Read at its left end, where it is found at every width, none included.
read -r gx gy < <(w32_step "$file" 0 | awk '/ name=Shape2 / {
    for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
    printf "%d %d\n", (v["x"] + 14) / 15, (v["y"] + v["h"] / 2) / 15 }')
role_progress_bar=48 state_read_only=64 state_invisible=32768

# gauge: what the driver reads of the gauge's accessible object, into G_ROLE, G_STATE, G_NAME,
# G_VALUE (and the line itself in G_LINE).
gauge() {
  G_LINE=$(w32_driver accessible "$W32_MAIN_TITLE" TappalooGraphic "$gx" "$gy") \
    || w32_fail "the gauge has no accessible object: $G_LINE"
  G_ROLE=$(w32_field <(echo "$G_LINE") . role)
  G_STATE=$(w32_field <(echo "$G_LINE") . state)
  G_NAME=$(w32_text <(echo "$G_LINE") .)
  G_VALUE=${G_LINE##*value=\"}
  G_VALUE=${G_VALUE%\"}
}
# expect_gauge WHAT VALUE STATE: the object as it must read now.
expect_gauge() {
  gauge
  [ "$G_ROLE" = "$role_progress_bar" ] || w32_fail "$1: role $G_ROLE, not a progress bar ($G_LINE)"
  [[ $G_LINE == *" name=\"$frame\" "* ]] || w32_fail "$1: not named \"$frame\" ($G_LINE)"
  [ "$G_VALUE" = "$2" ] || w32_fail "$1: value \"$G_VALUE\", expected \"$2\" twips ($G_LINE)"
  [ "$G_STATE" = "$3" ] || w32_fail "$1: state $G_STATE, expected $3 ($G_LINE)"
  w32_log "$1: $G_LINE"
}
# The gauge's window as drawn: its width in pixels at 96 dpi.
drawn_width() {
  w32_read "$W32_MAIN_TITLE" "$W32_WORK/drawn.txt"
  awk -v x="$gx" -v y="$gy" '$1 == "control" && /class=TappalooGraphic/ {
      for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      if (x >= v["x"] && y >= v["y"] && y < v["y"] + v["h"]) { print v["w"]; exit } }' "$W32_WORK/drawn.txt"
}

w32_start
w32_wait "$W32_MAIN_TITLE"
expect_gauge "on the time attack's page" "$(width_at 0)" $((state_read_only | state_invisible))
w32_do "$file" tab:1
w32_settle
expect_gauge "at rest" "$(width_at 1)" "$state_read_only"

for step in type:Combo3:50 click:cmb_Setting2; do
  w32_do "$file" "$step"
  w32_settle 0.2
done
start=$(width_at 3)
w32_do "$file" click:cmb_Start2
# Running: 50 twips every 50 ms from where it stood, never back, never past the end.
values=()
for _ in $(seq 8); do
  sleep 0.25
  gauge
  values+=("$G_VALUE")
done
w32_log "running: ${values[*]}"
previous=$start
for value in "${values[@]}"; do
  [[ $value =~ ^[0-9]+$ ]] || w32_fail "the running gauge reads \"$value\""
  [ $(((value - start) % 50)) -eq 0 ] || w32_fail "$value twips is off the 50-twip steps from $start: ${values[*]}"
  [ "$value" -ge "$previous" ] && [ "$value" -lt 6000 ] || w32_fail "the running gauge went $previous, then $value: ${values[*]}"
  previous=$value
done
[ "${values[-1]}" -gt "${values[0]}" ] || w32_fail "the gauge did not grow while it ran: ${values[*]}"

w32_do "$file" click:cmb_Stop2
w32_settle
gauge
stopped=$G_VALUE
sleep 0.3
expect_gauge "stopped" "$stopped" "$state_read_only"
# The value is the width drawn: twips ÷ 15 within a pixel.
drawn=$(drawn_width)
[ -n "$drawn" ] && [ $((stopped - 15 * drawn)) -le 15 ] && [ $((15 * drawn - stopped)) -le 15 ] \
  || w32_fail "the gauge reads $stopped twips and is drawn ${drawn:-no} px wide"

w32_do "$file" click:cmb_Reset2
w32_settle
expect_gauge "reset" "$(width_at 6)" "$state_read_only"

w32_do "$file" click:cmb_Setting2
w32_settle 0.2
w32_do "$file" click:cmb_Start2
w32_wait "$W32_BOX_TITLE" 20
full=$(w32_at_message "$file" 9 | w32_field /dev/stdin ' name=Shape2 ' w)
expect_gauge "full, with the record up" "$full" "$state_read_only"
w32_answer_box
w32_click "$file" cmb_Close
w32_wait_exit 15 || w32_fail "Quit did not end the game"
w32_nothing_left
w32_done
