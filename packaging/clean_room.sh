# Clean Debian 12 roots for the Debian package, sourced by scripts/package: a root made with
# debootstrap (the buildd variant: the essential packages and build-essential) from the archive
# this machine's apt names, kept as a tarball so that the next run unpacks it in seconds, and
# unpacked afresh for each use.
#
#   clean_room_sources               the machine's Debian 12 archives as sources.list lines
#   clean_room_base CACHE            makes CACHE/bookworm-buildd.tar.zst when it is missing or
#                                    was made from other sources, and prints its path
#   clean_room_unpack TARBALL ROOT   a fresh root from the tarball
#   clean_room_with_mounts ROOT COMMAND...
#                                    COMMAND, on this machine, while ROOT has a /proc, /dev/pts
#                                    and /dev/shm of its own; they are mounted in a mount
#                                    namespace of COMMAND's own and go when it ends
#   clean_room_run ROOT SCRIPT       SCRIPT by bash inside ROOT, as root, in a clean environment
#   clean_room_remove ROOT           removes ROOT, never crossing into another file system
# Needs root (debootstrap, chroot and mount).

clean_room_release=bookworm

# The deb entries of /etc/apt/sources.list, sources.list.d/*.list (one-line form) and
# sources.list.d/*.sources (deb822 form) whose suite is the release or one of its -updates or
# -security, with the main component, as "deb URI SUITE main" (with [trusted=yes] when the
# machine's entry says so). The first line is the release itself.
clean_room_sources() {
  local files=() f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 1
  awk -v release="$clean_room_release" '
    function wanted(suite) {
      return suite == release || suite == release "-updates" || suite == release "-security"
    }
    function add(trusted, uri, suite, components,   line) {
      sub(/\/+$/, "", uri)
      if (!wanted(suite) || (" " components " ") !~ / main /) return
      line = "deb " (trusted ? "[trusted=yes] " : "") uri " " suite " main"
      if (line in seen) return
      seen[line] = 1
      lines[++count] = line
      if (suite == release && !first) first = count
    }
    # deb822: one stanza per paragraph; a field name is at the start of a line, a continuation
    # line starts with a blank.
    function stanza(   n, u, s, uris, suites, i, j) {
      if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no") {
        n = split(f["uris"], uris, " ")
        split(f["suites"], suites, " ")
        for (i = 1; i <= n; i++) for (j in suites) add(tolower(f["trusted"]) == "yes", uris[i], suites[j], f["components"])
      }
      delete f; types = ""; enabled = ""; field = ""
    }
    FNR == 1 { if (deb822) stanza(); deb822 = FILENAME ~ /\.sources$/ }
    /^[ \t]*#/ { next }
    deb822 && /^[ \t]*$/ { stanza(); next }
    deb822 && /^[ \t]/ { if (field != "") f[field] = f[field] " " $0; next }
    deb822 {
      field = tolower($0); sub(/:.*/, "", field)
      value = $0; sub(/^[^:]*:[ \t]*/, "", value)
      f[field] = value
      if (field == "types") types = value
      if (field == "enabled") enabled = value
      next
    }
    $1 == "deb" {
      trusted = 0; i = 2
      if ($2 ~ /^\[/) {
        while (i <= NF) { if ($i ~ /trusted=yes/) trusted = 1; if ($i ~ /\]$/) { i++; break }; i++ }
      }
      components = ""
      for (j = i + 2; j <= NF; j++) components = components " " $j
      add(trusted, $i, $(i + 1), components)
    }
    END {
      if (deb822) stanza()
      if (!first) exit 1
      print lines[first]
      for (i = 1; i <= count; i++) if (i != first) print lines[i]
    }' "${files[@]}"
}

clean_room_base() {
  local cache=$1 tarball=$1/$clean_room_release-buildd.tar.zst sources mirror tree proxy
  sources=$(clean_room_sources) || { echo "clean room: this machine's apt names no archive of Debian $clean_room_release with main" >&2; return 1; }
  if [ -f "$tarball" ] && [ "$(cat "$cache/sources.list" 2>/dev/null)" = "$sources" ]; then
    echo "$tarball"
    return 0
  fi
  mirror=$(awk 'NR == 1 { print $(NF - 2) }' <<<"$sources")
  tree=$cache/tree
  mkdir -p "$cache"
  clean_room_remove "$tree" || return 1
  # A proxy the machine's apt goes through is the way out for debootstrap and the roots' apt too.
  eval "$(apt-config shell proxy Acquire::http::Proxy)"
  proxy=${proxy:-${http_proxy:-}}
  echo "clean room: debootstrap --variant=buildd $clean_room_release from the archive of this machine's apt sources" >&2
  http_proxy=$proxy debootstrap --variant=buildd --components=main \
    --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
    "$clean_room_release" "$tree" "$mirror" >"$cache/debootstrap.log" 2>&1 \
    || { tail -n 20 "$cache/debootstrap.log" >&2; echo "clean room: debootstrap failed (log: $cache/debootstrap.log)" >&2; return 1; }
  printf '%s\n' "$sources" >"$tree/etc/apt/sources.list"
  [ -z "$proxy" ] || echo "Acquire::http::Proxy \"$proxy\";" >"$tree/etc/apt/apt.conf.d/01proxy"
  # The updates a Debian 12 machine installed today has; then only what debootstrap made.
  clean_room_run "$tree" '
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get -y -qq dist-upgrade && apt-get clean && rm -rf /var/lib/apt/lists/*' \
    >>"$cache/debootstrap.log" 2>&1 \
    || { tail -n 20 "$cache/debootstrap.log" >&2; echo "clean room: updating the new root failed" >&2; return 1; }
  tar --zstd -C "$tree" -cf "$tarball.tmp" . && mv "$tarball.tmp" "$tarball" || return 1
  printf '%s\n' "$sources" >"$cache/sources.list"
  clean_room_remove "$tree" || return 1
  echo "$tarball"
}

clean_room_unpack() {
  clean_room_remove "$2" || return 1
  mkdir -p "$2" && tar --zstd -C "$2" -xf "$1"
}

clean_room_with_mounts() {
  local root
  root=$(realpath "$1")
  shift
  unshare --mount --propagation private --fork -- /bin/sh -c '
    root=$1
    shift
    mount -t proc proc "$root/proc" \
      && mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts" \
      && mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm" \
      || { echo "clean room: cannot mount /proc, /dev/pts and /dev/shm in $root" >&2; exit 1; }
    exec "$@"' sh "$root" "$@"
}

clean_room_run() {
  local root
  root=$(realpath "$1")
  clean_room_with_mounts "$root" chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LC_ALL=C.UTF-8 TERM=dumb /bin/bash -euo pipefail -c "$2"
}

clean_room_remove() {
  local root=$1 real
  [ -e "$root" ] || return 0
  real=$(realpath "$root")
  # Mounts are made in namespaces of their own; one seen here would mean a root still in use.
  if findmnt -rn -o TARGET | awk -v r="$real" 'index($0, r "/") == 1 { found = 1 } END { exit !found }'; then
    echo "clean room: $root has something mounted in it; not removing it" >&2
    return 1
  fi
  rm -rf --one-file-system "$root"
}
