# Holds a real window, as ui_driver read it, against its definition and state, as
# expected_windows printed them:
#
#   awk -v form=frm_Main [-v what=all|state] [-v clock="NAME..."] [-v dpi=96] -f window_lines.awk -f compare_windows.awk EXPECTED ACTUAL
#
# EXPECTED holds the "control form=..." lines of one moment (one step); ACTUAL is one "read".
# Each control that is a window of its own (buttons, frames, labels, combo boxes, bars, the tab
# control, the image) must have a window of its class whose place and size are within 1 px of
# its twips ÷ 15 (twips × dpi ÷ 1440 at another dpi; the deviations that fits() accepts for
# the face grow by dpi ÷ 96); it is the nearest such window
# not taken by another control (where two controls share a place, the one that agrees in
# visibility and text). Then its enabled
# flag and its visibility must match, and, with what=all (the default), its text, a bar's value
# and range, the tab control's page in front and its tabs' captions. Prints one line per difference and a summary;
# exits 1 on any difference. The controls named in clock show the time that passed, which the
# definitions' play does not let pass: their texts and values are not compared.

# The characters of a UTF-8 text (mawk counts bytes): every byte but the continuation bytes.
function characters(text,    rest) {
  rest = text
  return length(text) - gsub(/[\200-\277]/, "", rest)
}

# Whether actual window a stands at the expected control's place and size within tolerance px,
# with the deviations of labels that the other back ends' tests accept too (at 1 px
# only; the 16 px search for a stand-in takes every window as it is):
# - A label is never clipped: where the stand-in face for MS PGothic (IPAPGothic; with no
#   Japanese face at all, a Latin one such as DejaVu Sans) needs more
#   room than the definition gives its text, the label grows, to the right when left-aligned,
#   both ways when centred, to the left when right-aligned, as the Qt back end does. Its top,
#   its height and the edge it is aligned to stay within 1 px, and it grows by at most 2 px per
#   character of its text (the stand-in's advances exceed MS PGothic's at 9 pt by less), never
#   to any width. It never crosses the border lines of its frame either: where its definition's
#   place reaches into them, it ends at their inside (within_frame), as in the Qt back end.
function fits(a, tolerance,    ax, ay, aw, ah, grow, align) {
  ax = field(a, "x"); ay = field(a, "y"); aw = field(a, "w"); ah = field(a, "h")
  if (abs(ay - ey) > tolerance) return 0
  if (abs(ah - eh) > tolerance) return 0
  if (kind == "Label" && tolerance == 1 && aw < ew - tolerance) return within_frame(ax, aw)
  if (kind == "Label" && tolerance == 1 && aw > ew + tolerance) {
    grow = aw - ew
    if (grow > 2 * scale * characters(field(e, "text")) + tolerance) return 0
    align = field(e, "align")
    if (align == "right") return abs(ax + aw - (ex + ew)) <= tolerance
    if (align == "centre") return abs(ax + aw / 2 - (ex + ew / 2)) <= tolerance
    return abs(ax - ex) <= tolerance
  }
  return abs(ax - ex) <= tolerance && abs(aw - ew) <= tolerance
}

# Whether a label narrower than its definition ends at the inside of the border lines (2 px in
# from each edge) of the frame it lies in, at a side where its definition's place crosses them,
# and keeps its place at the other side.
function within_frame(ax, aw,    f, inner_left, inner_right) {
  for (f = 1; f <= n_frames; f++) {
    if (ex < fx[f] || ex >= fx[f] + fw[f] || ey < fy[f] || ey >= fy[f] + fh[f]) continue
    inner_left = fx[f] + 2; inner_right = fx[f] + fw[f] - 2
    if ((abs(ax - ex) <= 1 || (ex < inner_left && abs(ax - inner_left) <= 1)) \
        && (abs(ax + aw - (ex + ew)) <= 1 || (ex + ew > inner_right && abs(ax + aw - inner_right) <= 1)))
      return 1
  }
  return 0
}

# The untaken window of the expected control's class that fits its place and size (above), the
# one whose visibility and text agree first (controls of the two pages share places); 0: none.
function nearest(tolerance,    j, a, distance, found, found_distance) {
  found = 0; found_distance = 1e9
  for (j = 1; j <= n_actual; j++) {
    a = actual[j]
    if (taken[j] || tolower(field(a, "class")) != window_class[kind]) continue
    if (!fits(a, tolerance)) continue
    distance = abs(field(a, "x") - ex) + abs(field(a, "y") - ey) + abs(field(a, "w") - ew) + abs(field(a, "h") - eh)
    if (field(a, "visible") != field(e, "shown")) distance += 100
    if (field(a, "text") != field(e, "text")) distance += 10
    if (distance < found_distance) { found = j; found_distance = distance }
  }
  return found
}

BEGIN {
  if (what == "") what = "all"
  if (dpi == "") dpi = 96
  scale = dpi / 96
  window_class["CommandButton"] = "button"
  window_class["Frame"] = "button"
  window_class["Label"] = "static"
  window_class["Image"] = "static"
  window_class["ComboBox"] = "combobox"
  window_class["ProgressBar"] = "msctls_progress32"
  window_class["TabControl"] = "systabcontrol32"
  n_clock = split(clock, clock_names, " ")
  for (i = 1; i <= n_clock; i++) on_clock[clock_names[i]] = 1
}

FNR == NR {
  if ($1 == "control" && field($0, "form") == form && (field($0, "kind") in window_class))
    expected[++n_expected] = $0
  if ($1 == "control" && field($0, "form") == form && field($0, "kind") == "Frame") {
    n_frames++
    fx[n_frames] = field($0, "x") * scale / 15; fy[n_frames] = field($0, "y") * scale / 15
    fw[n_frames] = field($0, "w") * scale / 15; fh[n_frames] = field($0, "h") * scale / 15
  }
  # A page's caption is its tab's text; pages are numbered as the tabs are.
  if ($1 == "control" && field($0, "form") == form && field($0, "kind") == "TabPage")
    tab_caption[n_pages++] = field($0, "text")
  next
}

$1 == "control" { actual[++n_actual] = $0; taken[n_actual] = 0 }
$1 == "tab" { tab_text[field($0, "index")] = field($0, "text") }

END {
  differences = 0
  for (i = 1; i <= n_expected; i++) {
    e = expected[i]
    name = field(e, "name")
    kind = field(e, "kind")
    ex = field(e, "x") * scale / 15; ey = field(e, "y") * scale / 15; ew = field(e, "w") * scale / 15; eh = field(e, "h") * scale / 15
    # Within 1 px first (with the deviations that fits() accepts); failing that, the nearest window of the class within 16 px stands in
    # (its place is the difference), so that its flags and text are still held against the
    # definition.
    best = nearest(1)
    if (!best) {
      best = nearest(16)
      if (!best) {
        printf "%s (%s): no %s window at %.1f,%.1f size %.1fx%.1f\n", name, kind, window_class[kind], ex, ey, ew, eh
        differences++
        continue
      }
      a = actual[best]
      printf "%s (%s): at %d,%d size %dx%d, not within 1 px of %.1f,%.1f size %.1fx%.1f\n", name, kind,
        field(a, "x"), field(a, "y"), field(a, "w"), field(a, "h"), ex, ey, ew, eh
      differences++
    }
    taken[best] = 1
    a = actual[best]
    if (field(a, "enabled") != field(e, "enabled")) {
      printf "%s: enabled=%s, expected %s\n", name, field(a, "enabled"), field(e, "enabled"); differences++
    }
    if (field(a, "visible") != field(e, "shown")) {
      printf "%s: visible=%s, expected %s\n", name, field(a, "visible"), field(e, "shown"); differences++
    }
    if (what != "all" || (name in on_clock)) continue
    if (kind != "Image" && field(a, "text") != field(e, "text")) {
      printf "%s: text \"%s\", expected \"%s\"\n", name, field(a, "text"), field(e, "text"); differences++
    }
    if (kind == "ProgressBar" && (field(a, "value") != field(e, "value") || field(a, "max") != field(e, "max") || field(a, "min") != 0)) {
      printf "%s: value %s of %s..%s, expected %s of 0..%s\n", name, field(a, "value"), field(a, "min"), field(a, "max"), field(e, "value"), field(e, "max"); differences++
    }
    if (kind == "TabControl" && field(a, "tab") != field(e, "tab")) {
      printf "%s: page %s in front, expected %s\n", name, field(a, "tab"), field(e, "tab"); differences++
    }
    # A typed text picks no entry of an editable field's list, even where it equals one.
    if (kind == "ComboBox" && field(e, "editable") != 1 && field(a, "selected") != field(e, "selected")) {
      printf "%s: entry %s chosen, expected %s\n", name, field(a, "selected"), field(e, "selected"); differences++
    }
  }
  for (p = 0; p < n_pages && what == "all"; p++) {
    if (tab_text[p] != tab_caption[p]) {
      printf "tab %d: text \"%s\", expected \"%s\"\n", p, tab_text[p], tab_caption[p]; differences++
    }
  }
  printf "%s: %d controls held against their definition at %d dpi, %d differences\n", form, n_expected, dpi, differences
  exit differences > 0
}
