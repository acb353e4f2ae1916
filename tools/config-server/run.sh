#!/usr/bin/env bash
# Runs the development configuration server: ./run.sh [PORT] [FILE] [options]
#   PORT  default 8765 (0: any free port, printed on the first line)
#   FILE  the configuration served, default tools/config-server/config.json (read at every request)
# Options: --log FILE (one line per request), --events FILE (uploaded analytics events),
# and for tests --stall-ms N, --status N, --probe-status N, --garbage, --huge, --die-mid-answer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
port=${1:-8765}
file=${2:-$here/config.json}
shift $(( $# > 2 ? 2 : $# ))
bin=${CONFIG_SERVER_BIN:-$root/build/tools/config-server/config-server}
if [ ! -x "$bin" ]; then
  "$root/setup.sh" >/dev/null
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build" --target config-server -j6 >/dev/null
fi
exec "$bin" "$port" "$file" "$@"
