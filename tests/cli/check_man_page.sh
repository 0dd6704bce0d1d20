#!/bin/sh
# check_man_page.sh PAGE: the manual page holds every option of ondrill-cli --help.
page="$1"
for option in formats form fields path proper-case consolidated per-folder into m3u8 order \
  settings no-settings list quiet help version; do
  # The page writes every hyphen as "\-".
  escaped=$(printf '%s' "--$option" | sed 's/-/\\-/g')
  grep -qF -- "$escaped" "$page" || { echo "no --$option in $page"; exit 1; }
done
echo "1 passed, 0 failed"
