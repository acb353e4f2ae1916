#!/usr/bin/env bash
# The city with its scene file missing, then damaged: each time a logged error and the flat
# fallback city that still drives, never a crash.
# usage: run_city_fallback.sh GAME ASSETS
set -uo pipefail
game=$1 assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/assets/scenes"
for entry in "$assets"/*; do
  [ "$(basename "$entry")" = scenes ] || ln -s "$(cd "$entry" && pwd)" "$work/assets/$(basename "$entry")"
done
cat >"$work/drive.txt" <<'SCRIPT'
frames 3
expect-scene Gameplay_City
expect-log City: the city could not be loaded
expect-text ModeText Free roam
axis Throttle 1
wait 2
SCRIPT
for case in missing damaged; do
  [ $case = damaged ] && printf '{ "version": 1, "objects": [ { "name": "Ground", "components": [ {"class": "CityProp", "kind": ' \
    >"$work/assets/scenes/city.json"
  mkdir -p "$work/data_$case"
  "$game" --headless --fast --scene Gameplay_City --assets "$work/assets" --data-dir "$work/data_$case" \
    --script "$work/drive.txt" >"$work/out.txt" 2>"$work/err.txt"
  status=$?
  if [ $status -ne 0 ]; then echo "$case city file: exit $status"; cat "$work/err.txt"; exit 1; fi
  if ! grep -q "\[error\] City: the city could not be loaded" "$work/err.txt"; then
    echo "$case city file: no error logged"; cat "$work/err.txt"; exit 1
  fi
done
echo "fallback city for a missing and a damaged file"
