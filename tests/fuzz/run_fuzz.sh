#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each on a copy of its seed corpus and prints
#   BENCH fuzz_<target>_execs N execs
#   BENCH fuzz_<target>_crashes N crashes
# Exits 1 when any target found a crash (its input is kept under the printed folder).
# usage: run_fuzz.sh BUILD_DIR SECONDS
set -uo pipefail
build=$1 seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
failed=0
for seeds in "$here"/corpus/*/; do
  target=$(basename "$seeds")
  exe=$build/tests/fuzz/fuzz_$target
  [ -x "$exe" ] || { echo "run_fuzz: no $exe (build the fuzz_targets target)"; exit 2; }
  corpus=$work/$target/corpus
  found=$work/$target/found
  mkdir -p "$corpus" "$found"
  cp "$seeds"/* "$corpus"/
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$found/" "$corpus" >"$work/$target/log.txt" 2>&1
  execs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$work/$target/log.txt" | tail -n 1)
  crashes=$(find "$found" -type f | wc -l)
  echo "BENCH fuzz_${target}_execs ${execs:-0} execs"
  echo "BENCH fuzz_${target}_crashes $crashes crashes"
  if [ "$crashes" -gt 0 ] || [ -z "$execs" ]; then
    failed=1
    echo "run_fuzz: $target failed; inputs and log kept in $work/$target"
    tail -n 30 "$work/$target/log.txt"
  fi
done
[ $failed -eq 0 ] && rm -rf "$work"
exit $failed
