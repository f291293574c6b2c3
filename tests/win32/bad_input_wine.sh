#!/usr/bin/env bash
# Bad input into the real amplification field (Combo3) under Wine, and a locked field that
# another program tries to change.
#
# 1. Every text of the bad-amplification table that the other back ends' tests use, typed with
#    real keys where keys can give it and pasted (Ctrl+V, from the clipboard that another program
#    filled) where the clipboard can hold it, plus full-width digits (accepted, as ASCII digits
#    are) and an emoji (refused). For each: what the field then holds is played through the
#    game's own rules on the headless runtime, and the real toggle must do the same: the
#    missing-setting message and nothing changed, or the field locked.
# 2. With the field locked at "50", the driver sends WM_SETTEXT and CB_SETCURSEL to the combo box
#    and to its edit field, as another program could: the field still reads "50", and a count
#    attack then plays as with 50.
#
#   bad_input_wine.sh TAPPALOO.exe UI_DRIVER.exe EXPECTED_WINDOWS.exe WINE_DIR WORK_DIR [typed|pasted|locked]
set -u
source "$(dirname "$0")/win32_lib.sh"
w32_begin "$@"
parts=${6:-"typed pasted locked"}

texts="$W32_WORK/texts"
rm -rf "$texts"
mkdir -p "$texts"
rows=$(wine "$W32_EXPECTED" --bad-amplification-texts "$(winepath -w "$texts" 2>/dev/null)") || w32_fail "no table"
printf '５０' >"$texts/full_width_digits.txt"
printf '　１２　' >"$texts/full_width_digits_in_ideographic_blanks.txt"
printf '\xf0\x9f\x98\x80' >"$texts/emoji.txt"
printf '5\xf0\x9f\x98\x800' >"$texts/emoji_between_digits.txt"
rows+=$'\nfull_width_digits 1\nfull_width_digits_in_ideographic_blanks 1\nemoji 1\nemoji_between_digits 1'

file="$W32_WORK/definitions.txt"
w32_expect "$file" tab:1

# The real field's text: the combo box at Combo3's place.
field_text() {
  local x y
  read -r x y < <(w32_point "$file" Combo3)
  w32_read "$W32_MAIN_TITLE" "$W32_WORK/field.txt"
  awk -v x="$x" -v y="$y" '$1 == "control" && tolower($0) ~ /class=combobox / {
      for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      if (x >= v["x"] && x < v["x"] + v["w"] && y >= v["y"] && y < v["y"] + v["h"]) {
        t = $0; sub(/^[^"]*"/, "", t); sub(/"$/, "", t); print t; exit } }' "$W32_WORK/field.txt"
}

# escaped FILE: a file's text as the driver prints it (\n, \t, \", \\ escaped).
escaped() { sed -e 's/\\/\\\\/g' -e 's/"/\\"/g' -e 's/\t/\\t/g' "$1" | awk 'NR > 1 { printf "\\n" } { printf "%s", $0 }'; }

# try NAME ROUTE: the row's text into the field by ROUTE (typed or pasted), then the toggle.
try() {
  local name=$1 route=$2 row=$texts/$1.txt held row_text expected_file real_file box
  w32_do "$file" tab:1
  w32_do "$file" type:Combo3:
  if [ "$route" = typed ]; then
    # xdotool types each character with a key of its own (mapping a spare key to it where the
    # layout has none), as an input method hands characters to the window.
    xdotool type --delay 20 --file "$row"
  else
    w32_driver clip "@$(winepath -w "$row" 2>/dev/null)" >/dev/null || w32_fail "$name: the clipboard"
    w32_keys ctrl+v
  fi
  w32_settle
  held=$(field_text) || exit 1
  printf '%s' "$held" >"$W32_WORK/held.escaped"
  # What the field holds, unescaped, as the game's rules get it.
  printf '%b' "$(sed 's/\\"/"/g' "$W32_WORK/held.escaped")" >"$W32_WORK/held.txt"
  row_text=$(escaped "$row")
  if [ "$held" != "$row_text" ]; then
    w32_log "$name ($route): the field holds ${#held} characters, not the row's text (the edit field's own limits)"
    if [ "$route" = typed ]; then
      w32_log "DIFFERS: $name: typed keys did not reach the field as they were: \"${held:0:80}\""
      W32_DIFFERENCES+=("typed $name")
    elif [ "${row_text:0:${#held}}" != "$held" ]; then
      # A paste longer than the field holds (or than its first line) keeps its beginning, character
      # for character.
      w32_log "DIFFERS: $name: the pasted text is not the beginning of the row's: \"${held:0:80}\""
      W32_DIFFERENCES+=("pasted $name")
    fi
  fi
  expected_file="$W32_WORK/$name.$route.expected.txt"
  w32_expect "$expected_file" tab:1 "typefile:Combo3:$(winepath -w "$W32_WORK/held.txt" 2>/dev/null)" click:cmb_Setting2
  w32_do "$file" click:cmb_Setting2
  box=$(w32_messages "$expected_file" 3 | cut -d' ' -f2-)
  if [ -n "$box" ]; then
    w32_wait "$W32_BOX_TITLE" 10
    [ "$(w32_box_text)" = "$box" ] || w32_fail "$name ($route): the message reads \"$(w32_box_text)\", not \"$box\""
    w32_answer_box
  else
    w32_driver wait "$W32_BOX_TITLE" 1 2>/dev/null && w32_fail "$name ($route): a message came up for an accepted value"
  fi
  w32_settle
  real_file="$W32_WORK/$name.$route.real.txt"
  w32_read "$W32_MAIN_TITLE" "$real_file"
  # The field's own text is compared above; the rest of the page must be as the rules leave it.
  w32_step "$expected_file" 3 | grep -v ' name=Combo3 ' >"$W32_WORK/$name.$route.step.txt"
  w32_check - "$W32_WORK/$name.$route.step.txt" "$real_file"
  w32_log "$name ($route): ${box:+refused with the message}${box:-accepted}"
  # An accepted value is unlocked again for the next row.
  [ -n "$box" ] || w32_do "$file" click:cmb_Setting2
}

w32_start
w32_wait "$W32_MAIN_TITLE"
for part in $parts; do
  case "$part" in
    typed | pasted)
      while read -r name by_keys; do
        [ -n "$name" ] || continue
        if [ "$part" = typed ] && [ "$by_keys" != 1 ]; then continue; fi
        # The clipboard's text ends at a NUL and holds only what UTF-8 can say.
        if [ "$part" = pasted ] && [[ $name == nul_inside || $name == invalid_utf8 ]]; then continue; fi
        # 100000 key presses take minutes; that text is pasted.
        if [ "$part" = typed ] && [ "$(wc -c <"$texts/$name.txt")" -gt 100 ]; then continue; fi
        try "$name" "$part"
      done <<<"$rows"
      ;;
    locked)
      w32_do "$file" tab:1
      w32_do "$file" type:Combo3:50
      w32_do "$file" click:cmb_Setting2
      w32_settle
      [ "$(field_text)" = 50 ] || w32_fail "the field does not hold 50 before the messages"
      read -r x y < <(w32_point "$file" Combo3)
      w32_driver settext "$W32_MAIN_TITLE" ComboBox "$x" "$y" 7 || w32_fail "no combo box at Combo3"
      w32_driver settext "$W32_MAIN_TITLE" Edit "$x" "$y" 7 || w32_log "Combo3 has no edit field of its own"
      w32_driver setcursel "$W32_MAIN_TITLE" ComboBox "$x" "$y" 0
      w32_settle
      [ "$(field_text)" = 50 ] || w32_fail "the locked field took a change from another program: \"$(field_text)\""
      # The game goes on as if nothing came: a count attack with 50 to its record.
      w32_expect "$W32_WORK/locked.txt" tab:1 type:Combo3:50 click:cmb_Setting2 clicks:cmb_Start2:10 wait:7000
      expected=$(w32_messages "$W32_WORK/locked.txt" 5 | cut -d' ' -f2-)
      read -r x y < <(w32_point "$file" cmb_Start2)
      w32_origin "$W32_MAIN_TITLE"
      xdotool mousemove $((W32_OX + x)) $((W32_OY + y)) click --repeat 10 --delay 20 1
      w32_wait "$W32_BOX_TITLE" 20
      [ "$(w32_box_text)" = "$expected" ] || w32_fail "after the messages the record reads \"$(w32_box_text)\", not \"$expected\""
      w32_answer_box
      w32_log "locked: WM_SETTEXT and CB_SETCURSEL from another program changed nothing; the count attack played with 50"
      ;;
  esac
done

w32_click "$file" cmb_Close
w32_wait_exit 15 || w32_fail "Quit did not end the game"
[ "$W32_EXIT_STATUS" = 0 ] || w32_fail "the game ended with status $W32_EXIT_STATUS"
w32_nothing_left
w32_done
