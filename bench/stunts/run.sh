#!/usr/bin/env bash
# The stunt figures: frame time of the busiest course (course 12, replayed from its recorded run),
# ghost replay speed against real time, ghost file bytes per minute of driving.
# usage: bench/stunts/run.sh [BUILD_DIR]   (default: build; needs -DTORQUEVILLE_BENCH=ON)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${BUILD:-$root/build}}
ours=$build/bench/stunts/tv_stunts_bench
[ -x "$ours" ] || { echo "missing $ours: configure with -DTORQUEVILLE_BENCH=ON and build" >&2; exit 2; }
"$ours" 11
