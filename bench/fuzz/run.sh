#!/usr/bin/env bash
# Every fuzz target for FUZZ_SECONDS (default 60) each: BENCH fuzz_<target>_execs and _crashes.
# Builds the clang fuzz build (build-fuzz/) itself; the benchmark build is not used.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
./setup.sh clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORQUEVILLE_TESTS=OFF \
  -DTORQUEVILLE_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_targets >/dev/null
tests/fuzz/run_fuzz.sh build-fuzz "${FUZZ_SECONDS:-60}"
