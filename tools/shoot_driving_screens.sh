#!/usr/bin/env bash
# Screenshots of the driving screens (city, stunt and parking scenes, the test track, the loading
# panel and the scene-error screen), offscreen, each on a fresh data folder with every ad format
# off and the first-run notices seen. The scripts in tools/driving_screens/ open each one.
# usage: tools/shoot_driving_screens.sh OUT_DIR SUFFIX [SCREEN...]
#   files: OUT_DIR/driving_<screen>_<SUFFIX>.png
#   SIZE=WxH (default 1280x720) and SAFE_AREA=L,T,R,B shoot another window, e.g. a phone's
#   SIZE=2400x1080 SAFE_AREA=110,0,110,60: the game then runs full screen on an Xvfb screen of
#   that size, as the offscreen screenshot is always 1280 x 720.
set -euo pipefail
out=${1:?output folder} suffix=${2:?suffix, e.g. after}
shift 2
game=${GAME:-build/app/torqueville}
here=$(cd "$(dirname "$0")" && pwd)
dir=$here/driving_screens
assets=${ASSETS:-$here/../assets}
size=${SIZE:-1280x720}
screens=("$@")
[ ${#screens[@]} -gt 0 ] || screens=(city_start city_hud city_offer city_pause city_success city_failed city_chase
  stunts_start stunts_hud stunts_pause stunts_complete stunts_failed
  parking_start parking_hud parking_pause parking_complete parking_failed track loading error)
mkdir -p "$out"
# The scene each screen starts in, and a script run first on the same data folder (keys the scene
# reads as it starts).
scene_of() {
  case $1 in
    city_*) echo Gameplay_City ;;
    stunts_*|error) echo Gameplay_Stunts ;;
    parking_*) echo Gameplay_Parking ;;
    track) echo TestTrack ;;
    loading) echo Gameplay_City ;;
  esac
}
run() {
  local shot=$1
  shift
  if [ "$size" = 1280x720 ] && [ -z "${SAFE_AREA:-}" ]; then
    "$game" --fast "$@" --screenshot "$shot"
  else
    xvfb-run -a -s "-screen 0 ${size}x24" "$game" --fast --fullscreen "$@" --screenshot "$shot"
  fi
}
for name in "${screens[@]}"; do
  data=$(mktemp -d)
  prelude=$data/prelude.txt
  {
    for key in policy StartPanel FirstTime; do echo "set-key $key int 1"; done
    for format in interstitial appopen banner mrec native native-interstitial native-mrec; do echo "ad-fill $format off"; done
    [ -f "$dir/${name}_keys.txt" ] && cat "$dir/${name}_keys.txt"
  } >"$prelude"
  "$game" --headless --fast --data-dir "$data" --script "$prelude" >/dev/null 2>&1
  args=(--data-dir "$data" --scene "$(scene_of "$name")" --seed 1 --script "$dir/$name.txt" --quit-after 60)
  [ -n "${SAFE_AREA:-}" ] && args+=(--safe-area "$SAFE_AREA")
  if [ "$name" = error ]; then
    # A damaged loading panel: every driving scene needs it, so the build stops with an error.
    broken=$data/assets
    mkdir -p "$broken/ui"
    for entry in "$assets"/*; do
      [ "$(basename "$entry")" = ui ] || ln -s "$(realpath "$entry")" "$broken/$(basename "$entry")"
    done
    for entry in "$assets"/ui/*; do ln -s "$(realpath "$entry")" "$broken/ui/"; done
    rm "$broken/ui/loading_panel.json"
    printf '{ "version": 1, "objects": [ { "name": "LoadingPanel", "components": [ { "class": "Image", "color": ' \
      >"$broken/ui/loading_panel.json"
    args+=(--assets "$broken")
  fi
  run "$out/driving_${name}_${suffix}.png" "${args[@]}" >"$data/out.txt" 2>"$data/err.txt" ||
    { echo "$name failed:"; tail -5 "$data/err.txt"; }
  rm -rf "$data"
  echo "$out/driving_${name}_${suffix}.png"
done
