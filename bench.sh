#!/usr/bin/env bash
# Builds and runs the benchmarks and prints one line per figure:
#   BENCH name value unit     a measurement
#   RATIO name value          ours / a peer's, measured in this same run (lower is better)
# usage: ./bench.sh [GROUP]   groups: core data render physics ads city stunts parking services; no group runs them all.
#   also, run only when named: fuzz (each fuzz target for FUZZ_SECONDS), soak (an hour of game
#   time of round trips), purchases (PURCHASE_KILLS random kills while buying)
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
peers=${TORQUEVILLE_PEERS:-$root/../shared/peers}
./setup.sh
if ! command -v godot3-server >/dev/null; then ./setup.sh godot3-server; fi
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORQUEVILLE_TESTS=OFF -DTORQUEVILLE_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null
B=$root/build-bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ratio() {  # name ours peer
  awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN { if (b > 0) printf "RATIO %s %.3f\n", n, a / b; else printf "RATIO %s n/a\n", n }'
}
field() {  # text key -> value of key=value
  sed -n "s/.*$2=\([0-9.]*\).*/\1/p" <<<"$1" | head -n 1
}
median_ms() {  # runs a command N times, prints the median wall time in ms
  local n=$1; shift
  local times=()
  for _ in $(seq "$n"); do
    local t0 t1
    t0=$(date +%s%N); "$@" >/dev/null 2>&1 || true; t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)] / 1000}'
}

# The peer workloads sit beside the project (or where TORQUEVILLE_PEERS says); without them every
# group still prints our own figures and says which ratios it skipped.
have_peers() { [ -x "$peers/run-godot.sh" ] && command -v godot3-server >/dev/null; }

group_core() {
  local ours peer line
  ours=$("$B/bench/core/bench_frame_hooks")
  echo "$ours"
  if have_peers; then
    line=$("$peers/run-godot.sh" godot-nodes | grep RESULT)
    echo "# peer: $line"
    ratio frame_hook_vs_godot "$(awk '/frame_hook_ns/ {print $3}' <<<"$ours")" "$(field "$line" ns_per_node)"
  else
    echo "# Godot peer not found (godot3-server, $peers/run-godot.sh): frame_hook_vs_godot and cold_start_vs_godot are skipped"
  fi

  "$B/bench/store/tv_store_bench" "$work/store"
  "$B/bench/audio/bench_audio_frame" 2>/dev/null | grep "^BENCH"
  "$B/bench/core/bench_frame_scan" 2>/dev/null | grep "^BENCH"
  "$B/bench/scene/bench_scene_load"

  mkdir -p "$work/godot-start" "$work/home" "$work/data"
  local game="$B/app/torqueville"
  "$game" --headless --fast --quit-after 0 --data-dir "$work/data" >/dev/null 2>&1  # first run makes the store
  ours=$(median_ms 15 "$game" --headless --fast --quit-after 0 --data-dir "$work/data")
  echo "BENCH cold_start_ms $ours ms"
  if have_peers; then
    PREPARE_ONLY="$work/godot-start" "$peers/run-godot.sh" godot-start
    peer=$(HOME="$work/home" median_ms 15 godot3-server --path "$work/godot-start" --fixed-fps 60 --disable-render-loop)
    echo "BENCH godot_cold_start_ms $peer ms"
    ratio cold_start_vs_godot "$ours" "$peer"
  fi
}

run_group_script() {  # groups whose figures come from their own runner
  local g=$1
  if [ -x "$root/bench/$g/run.sh" ]; then
    BUILD="$B" PEERS="$peers" WORK="$work" "$root/bench/$g/run.sh"
  else
    echo "# no benchmarks for group $g yet"
  fi
}

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(core data render physics ads city stunts parking services)
for g in "${groups[@]}"; do
  case "$g" in
    core) group_core ;;
    data|render|physics|ads|city|stunts|parking|services) run_group_script "$g" ;;
    fuzz|soak|purchases) run_group_script "$g" ;;
    *) echo "bench.sh: unknown group '$g' (core data render physics ads city stunts parking services fuzz soak purchases)" >&2; exit 2 ;;
  esac
done
