#!/usr/bin/env bash
# The data group: saving and loading a car's record, and the atomic write beneath it.
set -euo pipefail
mkdir -p "$WORK/data-bench" "$WORK/io-bench"
"$BUILD/bench/data/bench_data" "$WORK/data-bench"
"$BUILD/bench/io/bench_io" "$WORK/io-bench"
