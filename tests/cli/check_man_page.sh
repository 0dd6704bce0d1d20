#!/bin/sh
# check_man_page.sh PAGE CLI: the manual page holds every option CLI --help gives.
page="$1"
cli="$2"
options=$("$cli" --help | grep -o -- '--[a-z0-9-]*' | sort -u)
[ -n "$options" ] || { echo "no options in $cli --help"; exit 1; }
for option in $options; do
  # The page writes every hyphen as "\-".
  escaped=$(printf '%s' "$option" | sed 's/-/\\-/g')
  grep -qF -- "$escaped" "$page" || { echo "no $option in $page"; exit 1; }
done
echo "1 passed, 0 failed"
