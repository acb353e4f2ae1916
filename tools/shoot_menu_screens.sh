#!/usr/bin/env bash
# Screenshots of the main menu's panels and the test track at 1280 x 720, offscreen, each on a
# fresh data folder with every ad format off (the scripts in tools/menu_screens/ open each one).
# usage: tools/shoot_menu_screens.sh OUT_DIR SUFFIX [SCREEN...]   (files: OUT_DIR/<screen>_<SUFFIX>.png)
#   SIZE=WxH (default 1280x720) and SAFE_AREA=L,T,R,B shoot a phone-shaped window full screen on
#   an Xvfb screen of that size, as tools/shoot_driving_screens.sh does.
set -euo pipefail
out=${1:?output folder} suffix=${2:?suffix, e.g. after}
shift 2
game=${GAME:-build/app/torqueville}
dir=$(dirname "$0")/menu_screens
screens=("$@")
[ ${#screens[@]} -gt 0 ] || screens=(menu levels stunts parking settings exit rewards rate privacy avatar info start track)
size=${SIZE:-1280x720}
mkdir -p "$out"
run() {
  if [ "$size" = 1280x720 ] && [ -z "${SAFE_AREA:-}" ]; then
    "$game" --fast "$@"
  else
    xvfb-run -a -s "-screen 0 ${size}x24" "$game" --fast --fullscreen "$@"
  fi
}
for name in "${screens[@]}"; do
  data=$(mktemp -d)
  extra=()
  [ "$name" = track ] && extra=(--scene TestTrack)
  [ -n "${SAFE_AREA:-}" ] && extra+=(--safe-area "$SAFE_AREA")
  run --data-dir "$data" "${extra[@]}" --script "$dir/$name.txt" --quit-after 40 \
    --screenshot "$out/${name}_${suffix}.png" >/dev/null 2>&1
  rm -rf "$data"
  echo "$out/${name}_${suffix}.png"
done
