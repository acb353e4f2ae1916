#!/usr/bin/env bash
# Screenshots of every garage screen at 1280 x 720, offscreen, on a fresh data folder with the
# first-run notices seen and enough money to show a purchase.
# usage: tools/shoot_garage_screens.sh OUT_DIR SUFFIX [SCREEN...]
#   files: OUT_DIR/garage_<screen>_<SUFFIX>.png; with SCREENs only those (main, buy, paint ...)
#   SIZE=WxH (default 1280x720) and SAFE_AREA=L,T,R,B shoot a phone-shaped window full screen on
#   an Xvfb screen of that size, as tools/shoot_driving_screens.sh does.
set -euo pipefail
out=${1:?output folder} suffix=${2:?suffix, e.g. after}
shift 2
only=" $* "
game=${GAME:-build/app/torqueville}
size=${SIZE:-1280x720}
mkdir -p "$out"
run() {
  if [ "$size" = 1280x720 ] && [ -z "${SAFE_AREA:-}" ]; then
    "$game" --fast "$@"
  else
    xvfb-run -a -s "-screen 0 ${size}x24" "$game" --fast --fullscreen "$@"
  fi
}
safe=()
[ -n "${SAFE_AREA:-}" ] && safe=(--safe-area "$SAFE_AREA")
# screen name, then the clicks that open it from the main menu (KEY=N sets a store key first;
# +markers turns the camera to the car's front left and shows its four part markers at once,
# where the game shows the one whose part the camera faces)
screens=(
  "main|"
  "buy|CarBtn_1"
  "customise|Customization_Btn"
  "paint|Customization_Btn PaintCustomization_Btn PaintBtn_7"
  "vinyls|Customization_Btn VinylsCustomization_Btn VinylBtn_1"
  "rims|Customization_Btn RimsCustomization_Btn RimBtn_1"
  "rimcolour|Customization_Btn RimsCustomization_Btn ChangeRimColor_Btn"
  "tyres|Customization_Btn TiresCustomization_Btn"
  "spoilers|Customization_Btn Spoiler_Btn SpoilerBtn_1"
  "skoopers|TotalDiamond=120 CarBtn_1 buyBtn InspectVehicleBack_Btn Customization_Btn Skooper_Btn SkooperBtn_1"
  "upgrades|UpGrades_Btn"
  "moreinfo|VehicleMoreInfo_Btn"
  "closeup|InspectVehicle_Btn"
  "markers|InspectVehicle_Btn +markers"
)
for entry in "${screens[@]}"; do
  name=${entry%%|*} clicks=${entry#*|}
  [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] || continue
  data=$(mktemp -d) script=$(mktemp)
  set -- $clicks
  quit=$(( 11 + 2 * $# ))  # the waits below, and a second to spare
  {
    for key in policy StartPanel FirstTime; do echo "set-key $key int 1"; done
    # No ads over the screens.
    for format in interstitial appopen banner mrec native native-interstitial native-mrec; do echo "ad-fill $format off"; done
    echo "set-key TotalCash int 5000"
    echo "set-key TotalDiamond int 50"
    echo "wait 7"
    echo "click Garage_Btn"
    echo "wait 1"
    for c in $clicks; do
      case $c in
        *=*) echo "set-key ${c%%=*} int ${c#*=}" ;;
        +markers)
          echo "set-field GarageCam UltimateGarageCam.isAuomated false"
          echo "set-field GarageCam UltimateGarageCam.rotationYAxis 135"
          echo "wait 1"
          for m in leftDoorButton rightDoorButton hoodButton trunkButton; do echo "set-active $m true"; done ;;
        *) echo "click $c"; echo "wait 1" ;;
      esac
    done
    # A phone is used by touch, and the inspection's hint says so once touched: a tap on the car
    # (which presses nothing) before the shot.
    if [ -n "${SAFE_AREA:-}" ] && [[ "$clicks" == *InspectVehicle_Btn* ]]; then
      w=${size%x*} h=${size#*x}
      echo "touch 0 $((w / 2)) $((h / 2)) down"
      echo "frames 2"
      echo "touch 0 $((w / 2)) $((h / 2)) up"
    fi
    echo "wait 1.5"
  } >"$script"
  run "${safe[@]}" --data-dir "$data" --script "$script" --quit-after "$quit" --screenshot "$out/garage_${name}_${suffix}.png" >/dev/null 2>"$data/err.txt" ||
    { echo "$name failed:"; cat "$data/err.txt"; }
  rm -rf "$data" "$script"
done
