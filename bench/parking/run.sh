#!/usr/bin/env bash
# The parking figures: BENCH parking_frame_ms and BENCH parking_sensor_us.
# usage: bench/parking/run.sh [BUILD_DIR]   (default: build; needs -DTORQUEVILLE_BENCH=ON)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${BUILD:-$root/build}}
ours=$build/bench/parking/tv_parking_bench
[ -x "$ours" ] || { echo "missing $ours: configure with -DTORQUEVILLE_BENCH=ON and build" >&2; exit 2; }
"$ours" 8
