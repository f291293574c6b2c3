#!/usr/bin/env bash
# Every click is drawn before the next one: 60 real X clicks (XTest) at 20 a second on a running
# time attack's click button, and for each one, before the next press, a drawing into the window
# (read with the DAMAGE extension) after which the ones bar shows that click's digit. A click
# whose repaint is lost, held back until a later event or merged into the next click's shows up
# as drawn late or not at all. The probe counts; no time is compared.
#
#   click_drawn_e2e.sh PATH/TO/tappaloo OUTPUT_DIR PATH/TO/click_latency_probe
set -u
source "$(dirname "$0")/tappaloo_lib.sh"
e2e_begin "$@"
probe=$3
clicks=60

E2E_NO_WINDOW_MANAGER=1
e2e_start_display
e2e_open_main_window
e2e_set_time_target End
[ -z "$(e2e_message_box)" ] || test_fail "a message came up at the toggle: no target was chosen"

x=$((E2E_MAIN_X + ${time_click[0]}))
y=$((E2E_MAIN_Y + ${time_click[1]}))
# The ones bar's chunk area: three pixels inside the bar, 155 pixels wide.
row_x=$((E2E_MAIN_X + digit_left / 15 + 3))
row_y=$((E2E_MAIN_Y + 2107 / 15))
result=$("$probe" "$E2E_MAIN" "$x" "$y" "$row_x" "$row_y" 155 "$clicks" 20 | grep '^latency') \
  || test_fail "the probe failed"
read -r _ median p99 _ drawn sent alone late <<<"$result"
test_log "$drawn of $sent clicks drawn, $alone before the next release, $late after the next press (median ${median} ms, p99 ${p99} ms)"
[ "$sent" -eq "$clicks" ] || test_fail "the probe clicked $sent times, not $clicks"
[ "$drawn" -eq "$clicks" ] || test_fail "only $drawn of $clicks clicks were drawn"
[ "$late" -eq 0 ] || test_fail "$late clicks were drawn only after the next press"
[ "$alone" -eq "$clicks" ] || test_fail "only $alone of $clicks clicks were drawn each on its own"
e2e_screenshot "$E2E_WORK/after.png"
