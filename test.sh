#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
#   ./test.sh             the suite on the normal build (g++)
#   ./test.sh --sanitize  the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
#                         (build-asan/; about four times the normal build's time)
# Under CI (CI=true in the environment) the sanitizer suite runs too, and every fuzz target
# (clang's libFuzzer, build-fuzz/) runs a second on its seeds; the normal suite runs last.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
jobs=$(nproc)

suite() {  # suite BUILD_DIR [CMAKE_ARGS...]: configure, build, run every test
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORQUEVILLE_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest -j"$jobs" --output-on-failure --timeout 300)
}

fuzz_smoke() {
  ./setup.sh clang libclang-rt-14-dev
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORQUEVILLE_TESTS=OFF \
    -DTORQUEVILLE_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j"$jobs" --target fuzz_targets
  tests/fuzz/run_fuzz.sh build-fuzz 1
}

if [ "${1:-}" = "--sanitize" ]; then
  suite build-asan -DTORQUEVILLE_SANITIZE=ON
  exit
fi
if [ "${CI:-}" = "true" ]; then
  fuzz_smoke
  suite build-asan -DTORQUEVILLE_SANITIZE=ON
fi
suite build -DTORQUEVILLE_WERROR=${TORQUEVILLE_WERROR:-OFF}
