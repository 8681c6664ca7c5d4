#!/usr/bin/env bash
# The layers' include graph: every include of ours names its folder, and a
# folder includes only from itself and the layers below it. Screen folders
# never include one another; data knows no widget.
set -u
src="$1/src"
declare -A allowed=(
  [data]="data"
  [platform]="platform data"
  [screenparts]="screenparts platform data"
  [app]="app screenparts platform data"
  [browse]="browse screenparts platform data"
  [maintain]="maintain screenparts platform data"
  [import]="import screenparts platform data"
)
status=0
for folder in "${!allowed[@]}"; do
  [ -d "$src/$folder" ] || continue
  while IFS= read -r line; do
    file=${line%%:*}
    inc=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$line")
    layer=${inc%%/*}
    if [ "$layer" = "$inc" ]; then
      echo "$file: include without its folder: $inc"; status=1
    elif [[ " ${allowed[$folder]} " != *" $layer "* ]]; then
      echo "$file: $folder must not include $inc"; status=1
    fi
  done < <(grep -rHn '#include "' "$src/$folder")
  if [ "$folder" = data ] && grep -rqE '#include <Q(Widget|Application|Label|Gui)' "$src/data"; then
    echo "src/data uses widgets"; status=1
  fi
done
exit $status
