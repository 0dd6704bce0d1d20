#!/bin/sh
# systemd-analyze verify on the watch service, with an instance and with
# ExecStart pointing at the built program (the installed one may not exist yet).
# Usage: check_watch_unit.sh UNIT_TEMPLATE ONDRILL_CLI
set -eu
unit="$1"
cli="$2"
if ! command -v systemd-analyze >/dev/null 2>&1; then
  echo "systemd-analyze not found: unit not verified"
  exit 77
fi
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/music"
instance="$(systemd-escape --path "$dir/music")"
sed "s|^ExecStart=[^ ]*|ExecStart=$cli|" "$unit" >"$dir/ondrill-watch@.service"
cp "$dir/ondrill-watch@.service" "$dir/ondrill-watch@$instance.service"
grep -q -- "--watch %I" "$dir/ondrill-watch@.service"
grep -q "^Restart=on-failure" "$dir/ondrill-watch@.service"
# verify has no --user manager here; it checks the syntax, the directives and the program.
out="$(cd "$dir" && systemd-analyze verify --man=no "./ondrill-watch@$instance.service" 2>&1)" || {
  echo "$out"
  exit 1
}
if [ -n "$out" ]; then
  echo "$out"
  exit 1
fi
echo "unit verified"
