# What the window checks share: reading a field of the lines that ui_driver and
# expected_windows print ("kind name=value ... text=\"...\""). Given first to awk:
#
#   awk -f window_lines.awk -f compare_windows.awk ...
#   awk -f window_lines.awk -f labels_clear.awk ...

function field(line, name,    start, rest) {
  start = index(line, " " name "=")
  if (!start) return ""
  rest = substr(line, start + length(name) + 2)
  if (substr(rest, 1, 1) == "\"") {
    # The text is the last field: everything up to the closing quote at the end.
    rest = substr(rest, 2)
    sub(/"$/, "", rest)
    gsub(/\\r/, "", rest)
    return rest
  }
  sub(/ .*/, "", rest)
  return rest
}

function abs(v) { return v < 0 ? -v : v }
