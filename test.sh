#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
#   ./test.sh             the suite on the normal build (g++)
#   ./test.sh --sanitize  the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
#                         (build-asan/; about four times the normal build's time)
# Under CI (CI=true in the environment) every fuzz target (clang's libFuzzer, build-fuzz/) runs a
# second on its seeds, the engine layer's tests run under the sanitizers (the whole sanitizer
# suite takes most of an hour on two cores: run it with --sanitize), and the normal suite last.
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
# The engine layer under the sanitizers: core, store, files, scene files, script driver, physics,
# vehicles, traffic and the ads SDK's threads. Tests whose executables are not built here are
# listed by CTest as *_NOT_BUILT and skipped, as are the scenarios (they need the whole game).
SANITIZE_TARGETS=(core_tests tv_store_tests tv_io_tests scene_tests script_tests physics_tests vehicle_tests
  traffic_tests ads_sdk_tests)
sanitize_engine() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORQUEVILLE_TESTS=ON -DTORQUEVILLE_SANITIZE=ON >/dev/null
  cmake --build build-asan -j"$jobs" --target "${SANITIZE_TARGETS[@]}"
  (cd build-asan && ctest -j"$jobs" --output-on-failure --timeout 300 -E '_NOT_BUILT$|^scenario\.')
}

if [ "${CI:-}" = "true" ]; then
  fuzz_smoke
  sanitize_engine
fi
suite build -DTORQUEVILLE_WERROR=${TORQUEVILLE_WERROR:-OFF}
