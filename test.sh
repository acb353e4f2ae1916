#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORQUEVILLE_TESTS=ON -DTORQUEVILLE_WERROR=${TORQUEVILLE_WERROR:-OFF} >/dev/null
cmake --build build -j"$jobs"
cd build
ctest -j"$jobs" --output-on-failure --timeout 300
