#!/usr/bin/env bash
# The render group: the boot splash stand-in and the test scene on software GL (offscreen SDL).
set -euo pipefail
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} "$BUILD/bench/render/bench_render" "${FRAMES:-120}"
