#!/usr/bin/env bash
# W1 in our engine beside its peers, in one invocation on one machine, then the vehicle cost.
# usage: bench/physics/run.sh [BUILD_DIR]   (default: build; needs -DTORQUEVILLE_BENCH=ON)
# Environment passes through to every run: SIM_SECONDS (600), BOX_SLEEP, NBOX, NTRIG, NOCAR.
# Prints each run's RESULT line (enter counts show the same scene was simulated), then
#   RATIO physics_w1_vs_plain_bullet / _vs_godot_bullet / _vs_godot_physics   (µs per step)
#   BENCH vehicle_step_us
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${BUILD:-$root/build}}
peers=${PEERS:-${PEERS_DIR:-$root/../shared/peers}}
ours=$build/bench/physics/tv_physics_bench
[ -x "$ours" ] || { echo "missing $ours: configure with -DTORQUEVILLE_BENCH=ON and build" >&2; exit 2; }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

g++ -O2 -std=c++17 "$peers/bullet-w1/w1.cpp" $(pkg-config --cflags --libs bullet) -o "$tmp/w1"

per_step() { sed -n 's/.*us_per_step=\([0-9.]*\).*/\1/p' | head -1; }
run() {  # name command...: prints the RESULT line prefixed by the name, remembers µs per step
  local name=$1; shift
  local line
  line=$("$@" 2>&1 | grep RESULT | head -1) || true
  [ -n "$line" ] || { echo "$name: no RESULT line" >&2; return 1; }
  echo "$name $line"
  echo "$line" | per_step > "$tmp/$name.us"
}

run ours "$ours" w1
run plain_bullet "$tmp/w1"
run godot_bullet "$peers/run-godot.sh" godot-w1 Bullet
run godot_physics "$peers/run-godot.sh" godot-w1 GodotPhysics

ratio() { awk -v a="$(cat "$tmp/ours.us")" -v b="$(cat "$tmp/$2.us")" -v n="$1" \
  'BEGIN { if (b > 0) printf "RATIO %s %.3f\n", n, a / b; else print "RATIO " n " n/a" }'; }
ratio physics_w1_vs_plain_bullet plain_bullet
ratio physics_w1_vs_godot_bullet godot_bullet
ratio physics_w1_vs_godot_physics godot_physics

"$ours" vehicles
