#!/usr/bin/env bash
# The city group: W2 in our engine beside both peer engines in one invocation (each run's RESULT
# line with its enter counts), then the real city per frame headless and drawn, and how both
# grow with the traffic, at High (the level the figure is for) and at the lowest level
# (the level adaptive quality settles on is the services group's figure).
# usage: bench/city/run.sh [BUILD_DIR]   (default: build-bench; needs -DTORQUEVILLE_BENCH=ON)
# Environment: SIM_SECONDS (60) for W2; FRAMES for the city runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${BUILD:-$root/build-bench}}
peers=${PEERS:-$root/../shared/peers}
# A worktree one level further down finds the peers beside its parent.
[ -d "$peers" ] || peers=$root/../../shared/peers
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
export SIM_SECONDS=${SIM_SECONDS:-60}

per_step() { sed -n 's/.*us_per_step=\([0-9.]*\).*/\1/p' | head -1; }
run() {  # name command...: prints the RESULT line prefixed by the name, remembers µs per step
  local name=$1; shift
  local line
  line=$("$@" 2>&1 | grep RESULT | head -1) || true
  [ -n "$line" ] || { echo "$name: no RESULT line" >&2; return 1; }
  echo "$name $line"
  echo "$line" | per_step > "$tmp/$name.us"
}
run ours "$build/bench/physics/tv_physics_bench" w2
# Without the peers (no godot3-server, no peers folder) our own figures still print.
if [ -x "$peers/run-godot.sh" ] && command -v godot3-server >/dev/null; then
  run godot_bullet "$peers/run-godot.sh" godot-w2 Bullet
  run godot_physics "$peers/run-godot.sh" godot-w2 GodotPhysics
  ratio() { awk -v a="$(cat "$tmp/ours.us")" -v b="$(cat "$tmp/$2.us")" -v n="$1" \
    'BEGIN { if (b > 0) printf "RATIO %s %.3f\n", n, a / b; else print "RATIO " n " n/a" }'; }
  ratio physics_w2_vs_godot_physics godot_physics
  ratio physics_w2_vs_godot_bullet godot_bullet
else
  echo "# Godot peer not found (godot3-server, $peers/run-godot.sh): the W2 ratios are skipped"
fi

city=$build/bench/city/tv_city_bench
FRAMES=${FRAMES:-600} "$city" frame 30
echo "# city_frame_ms by traffic cars:"
for n in 30 100 200 300; do FRAMES=${FRAMES:-300} "$city" frame "$n" | sed 's/^BENCH /# /'; done
# Three runs: a run's median frame moves by a millisecond or two with what else the machine is
# doing, so the figure is the middle run's, and every run's line is printed.
for i in 1 2 3; do FRAMES=${RENDER_FRAMES:-90} WARMUP=30 "$city" render 30 >"$tmp/render$i"; done
sed 's/^BENCH /# run: /' "$tmp/render1" "$tmp/render2" "$tmp/render3" | grep '^# run: city_render_ms '
mid=$(for i in 1 2 3; do awk '/^BENCH city_render_ms / {print $3, f}' f="$tmp/render$i" "$tmp/render$i"; done | sort -n | sed -n 2p | cut -d' ' -f2)
grep -v '^# run:' "$mid"
echo "# city_render_ms by traffic cars:"
for n in 30 100 200 300; do FRAMES=${RENDER_FRAMES:-60} WARMUP=20 "$city" render "$n" | sed 's/^BENCH /# /'; done
echo "# city_render_ms by traffic cars at Very Low:"
for n in 30 100 200 300; do QUALITY=0 FRAMES=${RENDER_FRAMES:-60} WARMUP=20 "$city" render "$n" | sed 's/^BENCH /# /'; done
# The level adaptive quality settles on and the rate it holds: ./bench.sh services.
