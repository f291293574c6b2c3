#!/bin/bash
# Run as root inside a clean Debian root (scripts/package copies it there with the package):
#   install_purge_check.sh PACKAGE.deb
# Installs what the package depends on, then the package itself as a person does
# (apt-get install ./PACKAGE.deb), checks that every library its programs link is there and
# comes from a package its Depends names, purges it, and lists what is left of it: files and
# folders that are new, gone or changed since before the install, alternatives and diversions,
# and the package's own record in dpkg. Exits non-zero when anything is left.
set -euo pipefail
deb=$1
package=$(dpkg-deb --field "$deb" Package)
depends=$(dpkg-deb --field "$deb" Depends)
export DEBIAN_FRONTEND=noninteractive
fail() { echo "install check: FAILED: $*" >&2; exit 1; }

# Everything on the root's own file system but the places apt and dpkg keep their lists,
# caches and logs (dpkg's per-package files and alternatives are kept in): files with their
# size and time, folders and links with their owner and mode; then the alternatives and the
# diversions.
snapshot() {
  find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp \
    -o -path /var/tmp -o -path /var/log -o -path /var/cache/apt -o -path /var/lib/apt \
    -o -path /var/lib/dpkg -o -path /var/cache/debconf -o -path /var/lib/ucf \) -prune \
    -o -type f -printf 'file %p %m %u:%g %s %T@\n' -o -type l -printf 'link %p -> %l\n' \
    -o -printf '%y %p %m %u:%g\n'
  find /var/lib/dpkg/info /var/lib/dpkg/alternatives -printf '%y %p %s\n'
  update-alternatives --get-selections | sed 's/^/alternative /'
  dpkg-divert --list | sed 's/^/diversion /'
}

# The package that installed a file, also when the file is reached through the merged /usr.
# (Pipelines here read their input to the end: with pipefail, a reader that stops early would
# fail its writer with SIGPIPE.)
package_of() {
  local real candidate
  real=$(readlink -f "$1")
  for candidate in "$real" "$1" "/usr${real#/usr}" "${real#/usr}"; do
    dpkg -S "$candidate" 2>/dev/null | awk -F: 'NR == 1 { print $1; found = 1 } END { exit !found }' && return 0
  done
  return 1
}

echo "== apt-get satisfy: what $package depends on ($depends)"
apt-get update -qq
apt-get satisfy -y --no-install-recommends "$depends" >/tmp/satisfy.log 2>&1 \
  || { cat /tmp/satisfy.log; fail "its dependencies cannot be installed"; }
grep -E '^[0-9]+ upgraded' /tmp/satisfy.log
snapshot | sort >/tmp/before

echo "== apt-get install ./$(basename "$deb")"
(cd "$(dirname "$deb")" && apt-get install -y --no-install-recommends "./$(basename "$deb")") >/tmp/install.log 2>&1 \
  || { cat /tmp/install.log; fail "apt-get cannot install $deb"; }
grep -vE '^(Reading|Building|\(Reading)' /tmp/install.log
[ "$(dpkg-query -W -f '${db:Status-Status}' "$package")" = installed ] || fail "$package is not installed"
mapfile -t paths < <(dpkg -L "$package")
echo "$package installed $(printf '%s\n' "${paths[@]}" | wc -l) paths"

echo "== the libraries its programs link, and the packages that have them"
for path in "${paths[@]}"; do
  [ -f "$path" ] && [ "$(head -c 4 "$path" | od -An -c | tr -d ' ')" = 177ELF ] || continue
  [[ $path == /usr/lib/debug/* ]] && continue
  echo "$path:"
  ldd "$path" | grep 'not found' && fail "$path links a library that is not installed"
  for library in $(objdump -p "$path" | awk '$1 == "NEEDED" { print $2 }'); do
    lib_path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && /x86-64/ && !found { print $NF; found = 1 }')
    [ -n "$lib_path" ] || fail "$library is not installed"
    owner=$(package_of "$lib_path") || fail "no package has $lib_path"
    printf '  %-28s %s\n' "$library" "$owner"
    tr ',|' '\n\n' <<<"$depends" | awk -v name="$owner" '$1 == name { found = 1 } END { exit !found }' \
      || fail "$library comes from $owner, which Depends does not name"
  done
done

echo "== apt-get purge $package"
apt-get purge -y "$package" >/tmp/purge.log 2>&1 || { cat /tmp/purge.log; fail "apt-get cannot purge $package"; }
grep -vE '^(Reading|Building|\(Reading)' /tmp/purge.log
snapshot | sort >/tmp/after

echo "== what is left of $package"
status=$(dpkg-query -W -f '${db:Status-Abbrev}' "$package" 2>/dev/null || true)
left=0
if [ -n "$status" ] && [ "${status:0:2}" != "un" ] && [ "${status:0:2}" != "pn" ]; then
  echo "dpkg still has $package: $status"
  left=1
fi
for path in "${paths[@]}"; do
  [ "$path" = /. ] && continue
  if [ -e "$path" ] && ! grep -qF " $path " /tmp/before; then
    echo "left: $path"
    left=1
  fi
done
if ! diff /tmp/before /tmp/after >/tmp/left.diff; then
  echo "changed since before the install (< before, > after):"
  grep '^[<>]' /tmp/left.diff
  left=1
fi
[ "$left" = 0 ] || fail "the purge left something of $package"
echo "nothing: no file, folder, alternative or diversion of $package, and no record in dpkg"
