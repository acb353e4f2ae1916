#!/usr/bin/env bash
# Runs the game headless on a fresh data folder, once per script, in order, on the same folder.
# usage: run_scenario.sh GAME EXPECTED_STATUS EXPECTED_STDERR|- [SCRIPT ...] [-- EXTRA_ARGS ...]
# Every run but the last must exit 0; the last must exit EXPECTED_STATUS and, unless '-', print
# EXPECTED_STDERR somewhere on standard error. With no script, one run with EXTRA_ARGS only.
set -uo pipefail
game=$1 want=$2 wantErr=$3
shift 3
scripts=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do scripts+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
extra=("$@")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
[ ${#scripts[@]} -eq 0 ] && scripts=("")
last=$(( ${#scripts[@]} - 1 ))
for i in "${!scripts[@]}"; do
  args=(--headless --fast --data-dir "$data")
  [ -n "${scripts[$i]}" ] && args+=(--script "${scripts[$i]}")
  "$game" "${args[@]}" "${extra[@]}" >"$data/out.txt" 2>"$data/err.txt"
  status=$?
  cat "$data/out.txt"
  if [ "$i" -lt "$last" ]; then
    if [ $status -ne 0 ]; then echo "run $i (${scripts[$i]}) exited $status:"; cat "$data/err.txt"; exit 1; fi
    continue
  fi
  if [ "$status" -ne "$want" ]; then
    echo "expected exit status $want, got $status; stderr:"; cat "$data/err.txt"; exit 1
  fi
  if [ "$wantErr" != "-" ] && ! grep -qF -- "$wantErr" "$data/err.txt"; then
    echo "expected stderr to contain: $wantErr"; echo "stderr was:"; cat "$data/err.txt"; exit 1
  fi
done
echo "scenario passed"
