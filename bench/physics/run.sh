#!/usr/bin/env bash
# W1 in our engine beside its peers, in one invocation on one machine, then the vehicle cost.
# usage: bench/physics/run.sh [BUILD_DIR]   (default: build; needs -DTORQUEVILLE_BENCH=ON)
# Every run is pinned to one core (PIN_CPU, default 0) and the figures are medians of ROUNDS
# (default 5) paired rounds in which ours and the peers run one after another, so that a busy
# moment of the machine lands on both sides. SIM_SECONDS (600) passes through to every run.
# Prints each run's RESULT line (enter counts show the same scene was simulated), then
#   RATIO physics_w1_vs_plain_bullet / _vs_godot_bullet / _vs_godot_physics   (µs per step)
#   RATIO physics_w1_500_vs_godot_physics      (NBOX=500 NTRIG=200)
#   BENCH sleeping_body_ns    per sleeping body per step (steady state: median step, no car,
#                             500 boxes against 50)
#   BENCH static_trigger_ns   per idle trigger per step (median step, no car, 2,000 against 20)
#   BENCH vehicle_step_us
# Without the peers (no godot3-server, no peers folder) our own figures still print.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${BUILD:-$root/build}}
peers=${PEERS:-${PEERS_DIR:-$root/../shared/peers}}
rounds=${ROUNDS:-5}
pin=(taskset -c "${PIN_CPU:-0}")
command -v taskset >/dev/null || pin=()
ours=$build/bench/physics/tv_physics_bench
[ -x "$ours" ] || { echo "missing $ours: configure with -DTORQUEVILLE_BENCH=ON and build" >&2; exit 2; }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

have_bullet=0 have_godot=0
if [ -f "$peers/bullet-w1/w1.cpp" ] && g++ -O2 -std=c++17 "$peers/bullet-w1/w1.cpp" $(pkg-config --cflags --libs bullet) -o "$tmp/w1" 2>/dev/null; then
  have_bullet=1
fi
if [ -x "$peers/run-godot.sh" ] && command -v godot3-server >/dev/null; then have_godot=1; fi
[ $have_bullet = 1 ] || echo "# plain Bullet peer not found ($peers/bullet-w1): its ratio is skipped"
[ $have_godot = 1 ] || echo "# Godot peer not found (godot3-server, $peers/run-godot.sh): its ratios are skipped"

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" | head -1; }
run() {  # name env... -- command...: runs once, prints the RESULT line, appends µs/step and p50
  local name=$1; shift
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  local line
  line=$(env "${envs[@]}" "${pin[@]}" "$@" 2>&1 | grep RESULT | head -1) || true
  [ -n "$line" ] || { echo "$name: no RESULT line" >&2; return 0; }
  echo "$name $line"
  field us_per_step <<<"$line" >> "$tmp/$name.us"
  field p50 <<<"$line" >> "$tmp/$name.p50"
}
median() { [ -s "$1" ] && sort -n "$1" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}' || echo 0; }

for r in $(seq "$rounds"); do
  echo "# round $r of $rounds"
  run ours -- "$ours" w1
  [ $have_bullet = 1 ] && run plain_bullet -- "$tmp/w1"
  [ $have_godot = 1 ] && run godot_bullet -- "$peers/run-godot.sh" godot-w1 Bullet
  [ $have_godot = 1 ] && run godot_physics -- "$peers/run-godot.sh" godot-w1 GodotPhysics
  run ours_500 NBOX=500 NTRIG=200 -- "$ours" w1
  [ $have_godot = 1 ] && run godot_physics_500 NBOX=500 NTRIG=200 -- "$peers/run-godot.sh" godot-w1 GodotPhysics
  run idle_50 NOCAR=1 NBOX=50 NTRIG=20 SIM_SECONDS=120 -- "$ours" w1
  run idle_500 NOCAR=1 NBOX=500 NTRIG=20 SIM_SECONDS=120 -- "$ours" w1
  run idle_trig NOCAR=1 NBOX=50 NTRIG=2000 SIM_SECONDS=120 -- "$ours" w1
done

ratio() {  # name ours-file peer-file
  awk -v a="$(median "$tmp/$2")" -v b="$(median "$tmp/$3")" -v n="$1" \
    'BEGIN { if (b > 0) printf "RATIO %s %.3f\n", n, a / b; else print "RATIO " n " n/a" }'
}
echo "BENCH physics_w1_us_per_step $(median "$tmp/ours.us") us"
echo "BENCH physics_w1_500_us_per_step $(median "$tmp/ours_500.us") us"
[ $have_bullet = 1 ] && ratio physics_w1_vs_plain_bullet ours.us plain_bullet.us
[ $have_godot = 1 ] && ratio physics_w1_vs_godot_bullet ours.us godot_bullet.us
[ $have_godot = 1 ] && ratio physics_w1_vs_godot_physics ours.us godot_physics.us
[ $have_godot = 1 ] && ratio physics_w1_500_vs_godot_physics ours_500.us godot_physics_500.us
awk -v a="$(median "$tmp/idle_500.p50")" -v b="$(median "$tmp/idle_50.p50")" \
  'BEGIN { printf "BENCH sleeping_body_ns %.2f ns\n", (a - b) * 1000 / 450 }'
awk -v a="$(median "$tmp/idle_trig.p50")" -v b="$(median "$tmp/idle_50.p50")" \
  'BEGIN { printf "BENCH static_trigger_ns %.2f ns\n", (a - b) * 1000 / 1980 }'

"${pin[@]}" "$ours" vehicles
