#!/usr/bin/env bash
# tests/package/msi_install_test.sh MSI win32|win64: installs the Windows
# installer under Wine in a fresh prefix of that architecture (msiexec /i /qn),
# checks where it put the programs, the Start menu shortcut and the entry in
# the list of installed programs, starts both programs from there,
# uninstalls it (msiexec /x /qn) and checks that nothing of it is left.
set -euo pipefail
msi=$(realpath "$1")
arch=$2
if [[ $arch == win32 ]]; then
  loader=/usr/lib/wine/wine server=/usr/lib/wine/wineserver32
else
  loader=/usr/lib/wine/wine64 server=/usr/lib/wine/wineserver64
fi
programs="Program Files"  # each architecture's own, in a prefix of that architecture
work=$(mktemp -d)
export WINEARCH=$arch WINEPREFIX="$work/prefix" HOME="$work/home" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" WINELOADER="$loader" WINESERVER="$server" DISPLAY=
mkdir -p "$HOME"
finish() {
  "$server" -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap finish EXIT
"$server" -p </dev/null >/dev/null 2>&1 &
"$loader" wineboot -i </dev/null >/dev/null 2>&1
"$loader" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1

fail() { echo "msi_install_test: $*" >&2; exit 1; }
drive_c="$WINEPREFIX/drive_c"
folder="$drive_c/$programs/Ondrill"
# The shortcut, in the Start menu of all users (Wine's installer has been
# seen to put a per-machine one in the user's own).
shortcuts() {
  find "$drive_c/ProgramData/Microsoft/Windows/Start Menu" "$drive_c/users" \
    -name 'Ondrill.lnk' -path '*Start Menu/Programs/*' 2>/dev/null
}
uninstall_entry() {
  "$loader" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s </dev/null 2>/dev/null |
    tr -d '\r' | grep -c 'DisplayName.*Ondrill' || true
}

"$loader" msiexec /i "Z:${msi//\//\\}" /qn </dev/null >/dev/null 2>&1 || fail "msiexec /i failed"
for file in ondrill.exe ondrill-cli.exe README.txt LICENSE.txt; do
  [[ -f "$folder/$file" ]] || fail "not installed: $programs/Ondrill/$file"
done
shortcut=$(shortcuts)
[[ -n $shortcut ]] || fail "no Start menu shortcut"
[[ $(uninstall_entry) -ge 1 ]] || fail "no entry in the list of installed programs"
echo "msi_install_test: installed into $programs/Ondrill, its shortcut in ${shortcut#"$drive_c/"}, its entry"


# Both programs start from where it put them.
version=$("$loader" "$folder/ondrill-cli.exe" --version </dev/null 2>&1 | tr -d '\r')
[[ $version == *Ondrill* || $version == *ondrill* ]] || fail "ondrill-cli.exe --version said: $version"
status=0
(cd "$work" && timeout 20 "$loader" "$folder/ondrill.exe" </dev/null >/dev/null 2>&1) || status=$?
# Still running after 20 s, its window up: stopped by the timeout (124).
[[ $status -eq 124 ]] || fail "ondrill.exe ended by itself with status $status"
"$server" -k >/dev/null 2>&1 || true
"$server" -w >/dev/null 2>&1 || true
echo "msi_install_test: ondrill-cli.exe says '$version'; ondrill.exe stays up"

"$loader" msiexec /x "Z:${msi//\//\\}" /qn </dev/null >/dev/null 2>&1 || fail "msiexec /x failed"
[[ ! -e "$folder" ]] || fail "left after uninstalling: $(ls -A "$folder")"
[[ -z $(shortcuts) ]] || fail "the shortcut is left"
[[ $(uninstall_entry) -eq 0 ]] || fail "the entry in the list of installed programs is left"
! "$loader" reg query 'HKLM\Software\Ondrill' </dev/null >/dev/null 2>&1 || fail "its registry key is left"
echo "msi_install_test: uninstalled, nothing of it left"
echo "msi_install_test: passed"
