#!/usr/bin/env bash
# install_test.sh [DEB]: installs the Debian package with apt-get (which pulls
# in its dependencies), checks what a user would use (ondrill-cli --version, a
# per-folder run over a small tree, the manual pages, the desktop entry's Exec
# line, the window starting, the libraries' packages among the dependencies),
# then removes and purges it and checks that none of its files is left.
# DEB defaults to the one scripts/package made in build-package/. Needs root.
# The machine never stays with ondrill installed: the package is purged on
# every way out.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [[ $# -gt 0 ]]; then
  deb="$1"
else
  debs=("${ONDRILL_PACKAGE_BUILD_DIR:-$root/build-package}"/ondrill_*.deb)
  deb="${debs[0]}"
fi
[[ -f "$deb" ]] || { echo "no package $deb: run scripts/package first" >&2; exit 1; }
deb="$(realpath "$deb")"
[[ $(id -u) -eq 0 ]] || { echo "the install test needs root (apt-get install)" >&2; exit 1; }

installed() { [[ "$(dpkg-query -W -f='${Status}' ondrill 2>/dev/null || true)" == *" installed" ]]; }
if installed && [[ -z "${CI:-}" ]]; then
  echo "ondrill is installed here; the test would remove it: apt-get remove ondrill first" >&2
  exit 1
fi

failures=0
pass() { echo "ok    $*"; }
fail() {
  echo "FAIL  $*"
  failures=$((failures + 1))
}

export DEBIAN_FRONTEND=noninteractive
# Another apt-get or dpkg at work holds the lock for a while: wait for it
# rather than fail (and, at the end, leave the package installed).
apt=(apt-get -o DPkg::Lock::Timeout=600)

work="$(mktemp -d)"
purge() {
  if dpkg-query -W ondrill >/dev/null 2>&1; then
    "${apt[@]}" purge -y -qq ondrill >/dev/null 2>&1 || dpkg --purge ondrill >/dev/null 2>&1 ||
      echo "FAIL  could not purge ondrill: apt-get purge ondrill by hand" >&2
  fi
}
cleanup() {
  purge
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# A step that stops the script says where, rather than ending it silently.
trap 'echo "FAIL  line $LINENO: $BASH_COMMAND" >&2' ERR

# In CI a package left from before would make apt keep it instead of this one.
purge
echo "== apt-get install $deb"
"${apt[@]}" install -y -q "$deb" || true
installed || { echo "FAIL  ondrill is not installed" >&2; exit 1; }
version="$(dpkg-query -W -f='${Version}' ondrill)"
pass "installed ondrill $version ($(dpkg-query -W -f='${Installed-Size}' ondrill) KiB)"
dpkg -L ondrill | sort >"$work/files"

echo "== the installed package"
out="$(ondrill-cli --version 2>&1)" || true
if [[ "$out" == *"$version"* ]]; then pass "ondrill-cli --version: $out"; else fail "ondrill-cli --version gave '$out', not $version"; fi

# A small tree: a tagged MP3 made by lame where it is there, else an empty file.
mkdir -p "$work/music/Rock/Live" "$work/music/Quiet"
if command -v lame >/dev/null; then
  # Two seconds of silence: 16-bit mono samples at 44.1 kHz.
  head -c 176400 /dev/zero |
    lame --quiet -r -s 44.1 --bitwidth 16 -m m --ta Band --tt Intro --tn 1 - "$work/music/Rock/Live/01 Intro.mp3" 2>/dev/null
  title="#EXTINF:2,Band - Intro"
else
  : >"$work/music/Rock/Live/01 Intro.mp3"
  title="#EXTINF:0,"
fi
: >"$work/music/Quiet/empty.mp3"
(cd "$work" && HOME="$work" ondrill-cli --no-settings --quiet --form m3u --fields artist,song \
  --per-folder music) || fail "ondrill-cli --per-folder exited with $?"
list="$work/music/Rock/Live/Live.m3u"
if [[ -f "$list" ]] && grep -qF "$title" "$list" && grep -qF "$work/music/Rock/Live/01 Intro.mp3" "$list" &&
  [[ -f "$work/music/Quiet/Quiet.m3u" ]]; then
  pass "per-folder run wrote Live.m3u ($(tr -d '\r' <"$list" | paste -sd'|')) and Quiet.m3u"
else
  fail "per-folder run: $(ls -R "$work/music" | paste -sd' ')"
fi

for page in ondrill-cli ondrill; do
  if path="$(man -w "$page" 2>&1)" && grep -qxF "$path" "$work/files"; then
    pass "man -w $page: $path"
  else
    fail "man -w $page: $path"
  fi
done

desktop="$(grep '^/usr/share/applications/.*\.desktop$' "$work/files" || true)"
if [[ -z "$desktop" ]]; then
  fail "no desktop entry in the package"
else
  exec_line="$(grep -m1 '^Exec=' "$desktop" || true)"
  program="${exec_line#Exec=}"
  program="${program%% *}"
  if found="$(command -v "$program")" && grep -qxF "$(realpath "$found")" "$work/files"; then
    pass "$(basename "$desktop"): $exec_line runs $found, a file of the package"
  else
    fail "$(basename "$desktop"): $exec_line names no program of the package on PATH"
  fi
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" && pass "desktop-file-validate" || fail "desktop-file-validate"
  fi
fi
metainfo="$(grep '^/usr/share/metainfo/.*\.metainfo\.xml$' "$work/files" || true)"
if [[ -n "$metainfo" ]] && command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 &&
    pass "appstreamcli validate $(basename "$metainfo")" || fail "appstreamcli: $(cat "$work/appstream")"
fi
for size in scalable 16x16 48x48 256x256; do
  grep -q "^/usr/share/icons/hicolor/$size/apps/" "$work/files" || fail "no $size icon"
done

# The window runs until it is told to stop: still running after 5 seconds is a start.
status=0
(cd "$work" && HOME="$work" QT_QPA_PLATFORM=offscreen timeout 5 ondrill >"$work/window" 2>&1) ||
  status=$?
if [[ $status -eq 124 ]]; then pass "the window started"; else fail "the window ended with $status: $(cat "$work/window")"; fi

# Every library a program names comes from a package that Depends names, so apt
# brings it to a machine that lacks it.
package_names() { tr ',|' '\n\n' | sed 's/(.*//; s/:.*//; s/ //g; /^$/d'; }
depends="$(dpkg-query -W -f='${Depends}' ondrill)"
# A library's package may come through a package named in Depends (libtag1v5
# brings libtag1v5-vanilla, which holds libtag.so.1), as its shlibs file says.
package_names <<<"$depends" >"$work/named"
while read -r package; do
  echo "$package"
  dpkg-query -W -f='${Depends}\n' "$package" | package_names
done <"$work/named" >"$work/depends"
owner_of() {
  # dpkg may list a library under /lib or /usr/lib, whichever the path is here.
  local path
  for path in "$1" "$(realpath "$1")" "${1#/usr}" "/usr$1"; do
    if dpkg -S "$path" >"$work/owner" 2>/dev/null; then
      head -1 "$work/owner" | cut -d: -f1
      return 0
    fi
  done
  return 0
}
missing=0
for program in /usr/bin/ondrill /usr/bin/ondrill-cli; do
  for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path="$(ldconfig -p | awk -v lib="$library" '$1 == lib && !found { print $NF; found = 1 }')"
    owner="$(owner_of "$path")"
    if [[ -z "$owner" ]] || ! grep -qxF "$owner" "$work/depends"; then
      fail "$program needs $library (${owner:-from no package}), not among the dependencies"
      missing=$((missing + 1))
    fi
  done
done
[[ $missing -eq 0 ]] && pass "the libraries both programs need come from packages in Depends: $depends"

echo "== apt-get remove, purge"
"${apt[@]}" remove -y -qq ondrill >/dev/null
# Without files kept across removal (no conffiles) dpkg forgets the package at
# once, and apt then has nothing to purge.
if dpkg-query -W ondrill >/dev/null 2>&1; then "${apt[@]}" purge -y -qq ondrill >/dev/null; fi
if dpkg-query -W ondrill >/dev/null 2>&1; then fail "dpkg still knows ondrill after purge"; fi
left=0
while read -r path; do
  if [[ -d "$path" && ! -L "$path" ]]; then
    # A folder stays when another package owns it or holds something in it.
    if [[ -z "$(ls -A "$path")" ]] && ! dpkg -S "$path" >/dev/null 2>&1; then
      fail "empty folder left: $path"
      left=$((left + 1))
    fi
  elif [[ -e "$path" || -L "$path" ]]; then
    fail "file left: $path"
    left=$((left + 1))
  fi
done <"$work/files"
[[ $left -eq 0 ]] && pass "removed: none of the $(wc -l <"$work/files") paths of the package is left"

if [[ $failures -gt 0 ]]; then
  echo "install test: $failures failed"
  exit 1
fi
echo "install test: all passed"
