#!/usr/bin/env bash
# The purchase-kill scenario at length: PURCHASE_KILLS (default 1000) random kills while buying.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
start=$(date +%s)
"$root/tests/scenarios/purchase_kills.sh" "$BUILD/app/torqueville" "${PURCHASE_KILLS:-1000}"
echo "BENCH purchase_kills_agreed ${PURCHASE_KILLS:-1000} kills"
echo "BENCH purchase_kills_seconds $(( $(date +%s) - start )) s"
