#!/usr/bin/env bash
# Installs what is missing, builds and runs the game: a window when a display exists, otherwise
# the headless demo (a scripted first session that prints what happens).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORQUEVILLE_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)" --target torqueville
game=build/app/torqueville
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
demo=assets/scripts/first_session.txt
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
echo "No display: playing the headless demo (data folder $data)"
if [ -f "$demo" ]; then
  "$game" --headless --fast --data-dir "$data" --script "$demo" "$@"
else
  "$game" --headless --fast --data-dir "$data" --quit-after 10 "$@"
fi
