# Holds the labels against their frames and neighbours, as ui_driver read the real window and
# expected_windows printed its definition:
#
#   awk -v form=frm_Main [-v dpi=96] -f window_lines.awk -f labels_clear.awk EXPECTED ACTUAL
#
# A label lies inside the border lines of the frame it lies in (two pixels in from each side),
# even where its definition's place reaches into them. A label whose text needs more room than
# its definition gives grows (compare_windows.awk says how far), but only into its room: the
# part it grew by keeps a pixel clear of every other window of its container that lies beside
# its place in its rows, on the side it grew to (what the definition itself places next to
# another window is the definition's). Prints one line per label that reaches too far and a
# summary; exits 1 on any. At another dpi a twip is dpi ÷ 1440 px.

function twips_per_px() { return 1440 / (dpi == "" ? 96 : dpi) }

# Whether the stretch [left, right) of the rows [top, bottom) comes within a pixel of window j.
function touches(j, left, right, top, bottom) {
  return left - 1 < ax[j] + aw[j] && ax[j] < right + 1 && top < ay[j] + ah[j] && ay[j] < bottom
}

# The real label j of label i, held against the border lines of the frame it lies in.
function inside_frame(i, j,    f) {
  for (f = 1; f <= n_frames; f++) {
    if (ex[i] < fx[f] || ex[i] >= fx[f] + fw[f] || ey[i] < fy[f] || ey[i] >= fy[f] + fh[f]) continue
    if (ax[j] < fx[f] + 2 || ax[j] + aw[j] > fx[f] + fw[f] - 2) {
      printf "%s \"%s\": at %d..%d, on the border of %s at %d..%d\n", name[i], text[i], ax[j], ax[j] + aw[j], frame_name[f], fx[f], fx[f] + fw[f]
      reaching++
    }
  }
}

# The part [left, right) that label i grew by on one side (side -1: the left, 1: the right),
# held against its neighbours.
function hold(i, j, left, right, side,    k) {
  if (left >= right) return
  for (k = 1; k <= n_actual; k++) {
    if (k == j || depth[k] != depth[j] || visible[k] != 1 || aw[k] <= 0 || ah[k] <= 0) continue
    # The frame around the label is held by its border lines above.
    if (class[k] == "Button" && ax[k] <= ax[j] && ay[k] <= ay[j] && ax[k] + aw[k] >= ax[j] + aw[j] && ay[k] + ah[k] >= ay[j] + ah[j]) continue
    # A window counts where it lies beside the place on the side the part is on: one over the
    # place itself is drawn over the label instead.
    if (side > 0 && !(ax[k] > ex[i] && ax[k] + aw[k] > ex[i] + ew[i])) continue
    if (side < 0 && !(ax[k] + aw[k] < ex[i] + ew[i] && ax[k] < ex[i])) continue
    if (touches(k, left, right, ay[j], ay[j] + ah[j])) {
      printf "%s \"%s\": grown to %d..%d, touching the %s at %d,%d size %dx%d\n", name[i], text[i], left, right, class[k], ax[k], ay[k], aw[k], ah[k]
      reaching++
    }
  }
}

FNR == NR {
  if ($1 != "control" || field($0, "form") != form || field($0, "shown") != 1) next
  if (field($0, "kind") == "Frame") {
    n_frames++
    frame_name[n_frames] = field($0, "name")
    fx[n_frames] = field($0, "x") / twips_per_px(); fy[n_frames] = field($0, "y") / twips_per_px()
    fw[n_frames] = field($0, "w") / twips_per_px(); fh[n_frames] = field($0, "h") / twips_per_px()
  }
  if (field($0, "kind") == "Label" && field($0, "text") != "") {
    n_labels++
    name[n_labels] = field($0, "name"); text[n_labels] = field($0, "text")
    ex[n_labels] = field($0, "x") / twips_per_px(); ey[n_labels] = field($0, "y") / twips_per_px()
    ew[n_labels] = field($0, "w") / twips_per_px(); eh[n_labels] = field($0, "h") / twips_per_px()
  }
  next
}

$1 == "control" {
  n_actual++
  class[n_actual] = field($0, "class"); depth[n_actual] = field($0, "depth"); visible[n_actual] = field($0, "visible")
  ax[n_actual] = field($0, "x") + 0; ay[n_actual] = field($0, "y") + 0; aw[n_actual] = field($0, "w") + 0; ah[n_actual] = field($0, "h") + 0
  atext[n_actual] = field($0, "text")
}

END {
  reaching = 0
  for (i = 1; i <= n_labels; i++) {
    # The real label: the visible Static window with its text at its rows, the nearest one.
    best = 0
    for (j = 1; j <= n_actual; j++) {
      if (class[j] != "Static" || visible[j] != 1 || atext[j] != text[i] || abs(ay[j] - ey[i]) > 1) continue
      if (!best || abs(ax[j] - ex[i]) < abs(ax[best] - ex[i])) best = j
    }
    if (!best) continue # compare_windows.awk reports a missing label
    inside_frame(i, best)
    hold(i, best, ax[best], int(ex[i] + 0.5), -1)
    hold(i, best, int(ex[i] + ew[i] + 0.5), ax[best] + aw[best], 1)
  }
  printf "%s: %d labels held clear of their neighbours, %d reaching too far\n", form, n_labels, reaching
  exit reaching > 0
}
