#!/usr/bin/env bash
# Soak: an hour of game time of menu, garage and scene round trips, headless with --fast, while
# the resident memory is sampled. Prints
#   BENCH soak_rss_slope_kb_per_hour   growth of RSS per hour of game time after warm-up (target 0)
#   BENCH soak_rss_end_kb              RSS at the end
#   BENCH soak_objects_end             objects alive at the end (scene round trips must not pile up)
# usage: BUILD=dir WORK=dir run.sh   (SOAK_SECONDS: game time, default 3600)
set -euo pipefail
game=$BUILD/app/torqueville
work=${WORK:-$(mktemp -d)}/soak
mkdir -p "$work"
seconds=${SOAK_SECONDS:-3600}
cycle_seconds=28  # game time of one round trip below (waits and frames)
cycles=$(( (seconds + cycle_seconds - 1) / cycle_seconds ))
{
  echo "set-key policy int 1"
  echo "set-key StartPanel int 1"
  echo "set-key FirstTime int 1"
  echo "set-key GameRated int 1"
  echo "wait 7"
  for i in $(seq 1 "$cycles"); do
    echo "print CYCLE $i"
    echo "click Garage_Btn"
    for car in 1 2 0; do echo "click CarBtn_$car"; echo "frames 10"; done
    echo "click Customization_Btn"
    echo "click PaintCustomization_Btn"
    echo "click PaintBtn_$((i % 9))"
    echo "frames 10"
    echo "click PaintCustomizationBack_Btn"
    echo "click CustomizationBack_Btn"
    echo "click GoToEventSelection"
    # The level selection opens after the menu's interstitial, when one is loaded.
    echo "wait 1.5"
    echo "ad-close"
    echo "frames 2"
    echo "click StuntsEvents_Btn"
    echo "frames 1"
    echo "click StuntLevelBtn_0"
    echo "wait 11"
    echo "expect-scene Gameplay_Stunts"
    echo "click PauseBtn"
    echo "frames 1"
    echo "click Homebtn_Pause"
    echo "wait 13"
    echo "expect-scene MainMenu"
  done
  echo "print-objects"
  echo "print SOAK DONE"
} >"$work/soak.txt"
rm -rf "$work/data"
"$game" --headless --fast --data-dir "$work/data" --script "$work/soak.txt" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
: >"$work/samples.txt"
while kill -0 $pid 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' /proc/$pid/status 2>/dev/null || true)
  cycle=$(grep -c '^CYCLE' "$work/out.txt" || true)
  [ -n "$rss" ] && echo "$cycle $rss" >>"$work/samples.txt"
  sleep 0.2
done
wait $pid || { echo "soak: the run failed"; tail -n 20 "$work/err.txt"; exit 1; }
grep -q "SOAK DONE" "$work/out.txt" || { echo "soak: the run ended early"; exit 1; }
# Least squares of RSS on cycles, over the cycles after the first quarter (warm-up: caches, pools).
awk -v from=$((cycles / 4)) -v per_hour="$(awk -v c=$cycle_seconds 'BEGIN {print 3600 / c}')" '
  $1 >= from && $1 > 0 { n++; sx += $1; sy += $2; sxx += $1 * $1; sxy += $1 * $2; last = $2 }
  END {
    slope = (n > 1 && n * sxx - sx * sx != 0) ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0
    printf "BENCH soak_rss_slope_kb_per_hour %.1f kb/h\n", slope * per_hour
    printf "BENCH soak_rss_end_kb %d kb\n", last
  }' "$work/samples.txt"
echo "BENCH soak_objects_end $(sed -n 's/^objects = //p' "$work/out.txt") objects"
