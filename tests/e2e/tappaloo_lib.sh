# The end-to-end helpers that know the program: its window titles and where its controls are
# (from the facts its build wrote), its main window started and drawn, its click counters read
# out of screenshots and its message boxes found. Sources e2e_lib.sh; source this file from a
# bash test script instead:
#
#   source tests/e2e/tappaloo_lib.sh
#   e2e_begin "$@"
#   e2e_start_display
#   e2e_open_main_window                   # sets E2E_MAIN, E2E_MAIN_X, E2E_MAIN_Y
#   e2e_click_px "$E2E_MAIN" "${count_tab[@]}"   # the places come from the build's window_facts.txt
#   e2e_set_time_target End                # the last entry of the time attack's target list
#   e2e_colour_at shot.png X Y             # "#RRGGBB" at main-window client twips
#   e2e_digit_px shot.png COLOUR ROW       # pixels of COLOUR on a row through a counter's bar
#   e2e_settled_shot shot.png              # a screenshot once every click sent has been handled
#   box=$(e2e_wait_message_box)            # the program's message box, once it is up
#   e2e_box_keys_count                     # waits until Space and Enter on the box count
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

# e2e_program_facts: the facts of the program's windows (its caption, where its controls are),
# as its build wrote them: TAPPALOO_WINDOW_FACTS, or window_facts.txt in the build folder of the
# program under test (E2E_APP is BUILD/app/tappaloo). e2e_begin calls it.
e2e_program_facts() {
  facts_load "${TAPPALOO_WINDOW_FACTS:-$(dirname "$E2E_APP")/../window_facts.txt}"
  E2E_MAIN_TITLE=${FACTS[main_caption]}
  E2E_VERSION_TITLE=${FACTS[frm_Ver.caption]}
  E2E_EXPLANATION_TITLE=${FACTS[frm_Exp.caption]}
  # The middles of the controls, in pixels from the top-left corner of the main window's client
  # area, where the tab control's pages start too.
  read -ra time_tab <<<"${FACTS[frm_Main.SSTab1.tab0]}"             # the time attack's tab
  read -ra count_tab <<<"${FACTS[frm_Main.SSTab1.tab1]}"            # the count attack's tab
  read -ra version_button <<<"${FACTS[frm_Main.cmb_Ver]}"
  read -ra close_main <<<"${FACTS[frm_Main.cmb_Close]}"              # Quit
  read -ra explanation_button <<<"${FACTS[frm_Main.cmb_exp_Time]}"  # the same place on page 1
  # Page 0, the time attack.
  read -ra time_target <<<"${FACTS[frm_Main.Combo6]}"               # the target list
  read -ra time_toggle <<<"${FACTS[frm_Main.Command7]}"
  read -ra time_click <<<"${FACTS[frm_Main.Command6]}"
  read -ra time_reset <<<"${FACTS[frm_Main.Command5]}"
  # Page 1, the count attack.
  read -ra count_value <<<"${FACTS[frm_Main.Combo3]}"               # the amplification value
  read -ra count_toggle <<<"${FACTS[frm_Main.cmb_Setting2]}"
  read -ra count_click <<<"${FACTS[frm_Main.cmb_Start2]}"
  read -ra count_stop <<<"${FACTS[frm_Main.cmb_Stop2]}"
  read -ra count_reset <<<"${FACTS[frm_Main.cmb_Reset2]}"
  # The version window's OK button and the explanation window's CLOSE, from their client areas.
  read -ra version_ok <<<"${FACTS[frm_Ver.Command1]}"
  read -ra close_button <<<"${FACTS[frm_Exp.Command1]}"
  [ -n "$E2E_MAIN_TITLE" ] && [ ${#count_tab[@]} = 2 ] && [ ${#close_button[@]} = 2 ] ||
    test_fail "the facts lack the main window's caption or places"
}

# The click counters' digit bars on both pages start 960 twips in and are 2415 wide.
digit_left=960

# e2e_open_main_window [CASE]: starts E2E_APP and waits until its main window is up and drawn.
# Leaves the window's id in E2E_MAIN and its client area's top-left corner on the screen in
# E2E_MAIN_X, E2E_MAIN_Y. CASE, when given, starts the failure messages.
e2e_open_main_window() {
  local what=${1:+$1: }
  e2e_start_app "$E2E_APP"
  E2E_MAIN=$(e2e_wait_window "$E2E_APP_PID" "$E2E_MAIN_TITLE") || test_fail "${what}the main window did not open"
  e2e_wait_drawn "$E2E_MAIN" || test_fail "${what}the main window was not drawn"
  read -r E2E_MAIN_X E2E_MAIN_Y _ _ < <(e2e_client_geometry "$E2E_MAIN")
}

# e2e_set_time_target KEY...: opens the time attack's target list (Combo6) with a click, walks
# it with the keys given (xdotool key names), takes the entry with Return and sets it with the
# toggle (Command7).
e2e_set_time_target() {
  e2e_click_px "$E2E_MAIN" "${time_target[@]}"
  sleep 0.5
  xdotool key "$@" Return
  sleep 0.3
  e2e_click_px "$E2E_MAIN" "${time_toggle[@]}"
  sleep 0.5
}

# e2e_colour_at SHOT.png X Y: the colour of one pixel of a screenshot, at main-window client
# coordinates in twips.
e2e_colour_at() {
  convert "$1" -crop "1x1+$((E2E_MAIN_X + $2 / 15))+$((E2E_MAIN_Y + $3 / 15))" +repage -depth 8 txt:- \
    | awk 'NR == 2 { print $3 }'
}

# e2e_digit_px SHOT.png COLOUR ROW: how many pixels of the fill colour lie on a row (in twips)
# through a click counter's digit bar.
e2e_digit_px() {
  local shot=$1 colour=$2 row=$3
  convert "$shot" -crop "$((2415 / 15))x1+$((E2E_MAIN_X + digit_left / 15))+$((E2E_MAIN_Y + row / 15))" \
    +repage -depth 8 txt:- | grep -ci " $colour "
}

# e2e_nine_of_ten PIXELS: whether a digit bar shows 9 of 10, in pixels of its 161.
e2e_nine_of_ten() { [ "$1" -ge 130 ] && [ "$1" -le 155 ]; }

# e2e_message_box: the id of the program's message box ("Tappaloo"), when one is up.
e2e_message_box() {
  xdotool search --all --onlyvisible --pid "$E2E_APP_PID" --name '^Tappaloo$' 2>/dev/null | head -n 1
}

# e2e_wait_message_box [SECONDS]: prints the message box's id once it is up; fails when none
# has come up after SECONDS.
e2e_wait_message_box() {
  local seconds=${1:-5} box
  for _ in $(seq $((seconds * 20))); do
    box=$(e2e_message_box)
    [ -n "$box" ] && echo "$box" && return 0
    sleep 0.05
  done
  return 1
}

# e2e_box_keys_count: a message box takes Space and Enter only 500 ms after it opened (keys
# still in flight from the click button must not close a record); called once the box has been
# seen, it waits until they count (the program runs on the real clock, which a script outside
# cannot read).
e2e_box_keys_count() { sleep 0.6; }

# e2e_box_difference A.png B.png X Y W H: how many pixels of a box of the main window, in client
# twips, differ between two screenshots.
e2e_box_difference() {
  local box=(-crop "$(($5 / 15))x$(($6 / 15))+$((E2E_MAIN_X + $3 / 15))+$((E2E_MAIN_Y + $4 / 15))" +repage)
  convert "$1" "${box[@]}" "$E2E_WORK/box_a.png"
  convert "$2" "${box[@]}" "$E2E_WORK/box_b.png"
  e2e_differing_pixels "$E2E_WORK/box_a.png" "$E2E_WORK/box_b.png"
}

# e2e_settled_shot OUT.png: a screenshot of the running time attack once the program has handled
# every click it was sent. A program still working through queued clicks paints nothing, so two
# screenshots that agree prove nothing by themselves; they count when the stopwatch's total
# (Label22), which changes every 600 ms, has been repainted between them while the click
# counter (Frame5) stayed the same.
e2e_settled_shot() {
  local shot=$1 last="$E2E_WORK/settle_last.png" now="$E2E_WORK/settle_now.png"
  e2e_screenshot "$last"
  for _ in $(seq 40); do
    sleep 0.7
    e2e_screenshot "$now"
    if [ "$(e2e_box_difference "$last" "$now" 120 480 3375 2415)" = 0 ] \
       && [ "$(e2e_box_difference "$last" "$now" 4440 2520 1335 255)" != 0 ]; then
      mv "$now" "$shot"
      return 0
    fi
    mv "$now" "$last"
  done
  test_fail "the counter did not settle"
}
