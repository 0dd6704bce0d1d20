#!/usr/bin/env bash
# tests/win32/outside_run.sh ONDRILL_EXE: the whole flow of the Windows window
# from outside, as a user at the keyboard: ondrill.exe under Wine on Xvfb (with
# a window manager), the search and both runs started by its access keys through
# xdotool, and the playlists looked for on disk. Prints what it did; exits 1 at
# the first step that fails.
set -euo pipefail
exe=$(realpath "$1")
loader=/usr/lib/wine/wine64 server=/usr/lib/wine/wineserver64
[[ $(file -b "$exe") == *x86-64* ]] || { loader=/usr/lib/wine/wine; server=/usr/lib/wine/wineserver32; }
work=$(mktemp -d)
export WINEARCH=win64 WINEPREFIX="$work/prefix" HOME="$work/home" WINEDEBUG=-all
[[ $loader == */wine ]] && WINEARCH=win32
export WINEDLLOVERRIDES="mscoree,mshtml=" WINELOADER="$loader" WINESERVER="$server"
display=:$((200 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids=($!)
export DISPLAY="$display"
finish() {
  "$server" -k >/dev/null 2>&1 || true
  kill "${pids[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
sleep 1
openbox >/dev/null 2>&1 &
pids+=($!)
mkdir -p "$HOME" "$work/run" "$work/music/Rock" "$work/music/Pop"
for song in Rock/a.mp3 Rock/b.mp3 Pop/c.mp3; do : >"$work/music/$song"; done
music="Z:${work//\//\\}\\music"
printf '[extended]\r\nstart=%s\r\n' "$music" >"$work/run/folderplaylist.ini"
"$server" -p </dev/null >/dev/null 2>&1 &
"$loader" wineboot -i </dev/null >/dev/null 2>&1

step() { echo "outside_run: $*"; }
# Waits up to a minute for a condition.
until_true() {
  local i
  for i in $(seq 600); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  echo "outside_run: timed out waiting for: $1" >&2
  return 1
}
keys() { xdotool key --delay 100 "$@"; sleep 0.5; }

(cd "$work/run" && "$loader" "$exe" </dev/null >/dev/null 2>&1) &
until_true 'window=$(xdotool search --onlyvisible --name "^Ondrill$" 2>/dev/null | head -1); [[ -n $window ]]'
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
step "ondrill.exe is up"

keys alt+b
step "Alt+B: searching"
sleep 2
keys alt+a
until_true '[[ -f $work/music/Rock/Rock.m3u && -f $work/music/Pop/Pop.m3u ]]'
step "Alt+A: $(cat "$work/music/Rock/Rock.m3u" | tr -d '\r' | wc -l) entries in Rock.m3u, Pop.m3u written"
[[ $(tr -d '\r' <"$work/music/Rock/Rock.m3u") == "$music\\Rock\\a.mp3"$'\n'"$music\\Rock\\b.mp3" ]] ||
  { echo "outside_run: Rock.m3u holds:" >&2; cat "$work/music/Rock/Rock.m3u" >&2; exit 1; }
sleep 1
keys Return  # the progress window's OK
keys alt+l   # the consolidated mode
keys Tab
xdotool type --delay 50 "all.m3u"
keys alt+c
until_true '[[ -f $work/music/all.m3u ]]'
step "Alt+C: all.m3u holds $(tr -d '\r' <"$work/music/all.m3u" | wc -l) entries"
[[ $(tr -d '\r' <"$work/music/all.m3u" | wc -l) -eq 3 ]]
keys alt+f x  # File, Exit: the settings are written
until_true 'grep -q "consol=1" "$work/run/folderplaylist.ini"'
step "closed by File, Exit; the settings file says consol=1"
echo "outside_run: passed"
