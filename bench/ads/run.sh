#!/usr/bin/env bash
# The ads group: the main-thread cost of an ad gate that shows nothing, and the way of an SDK
# callback from the SDK's thread to a component through the main-thread executor.
set -euo pipefail
"$BUILD/bench/ads/bench_ads"
