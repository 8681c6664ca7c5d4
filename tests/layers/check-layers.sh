#!/usr/bin/env bash
# The layers' include graph: every include of ours names its folder, and a
# folder includes only from itself and the layers below it. Screen folders
# never include one another; data uses Qt Core alone.
set -u
src="$1/src"
# The folder of Qt Core's own headers, as CMake found it.
qtcore="$2"
if [ ! -f "$qtcore/QString" ]; then
  echo "no Qt Core headers in '$qtcore'"; exit 1
fi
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
done

# data is Qt Core only: every Qt header it includes must be one of Qt Core's,
# whether named bare (<QTimer>) or with its module (<QtCore/QTimer>).
while IFS= read -r line; do
  file=${line%%:*}
  inc=$(sed -E 's/.*#include <([^>]+)>.*/\1/' <<<"$line")
  case "$inc" in
    QtCore | QtCore/*) continue ;;
    Qt*/* | Qt*) echo "$file: data must use Qt Core only: <$inc>"; status=1 ;;
    *) [ -f "$qtcore/$inc" ] || { echo "$file: data must use Qt Core only: <$inc>"; status=1; } ;;
  esac
done < <(grep -rHnE '#include <Q' "$src/data")

exit $status
