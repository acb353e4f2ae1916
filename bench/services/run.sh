#!/usr/bin/env bash
# The services group:
#   config_fetch_ms            sign-in plus one fetch against the local configuration server
#   start_with_server_ms       cold start to the first frame with the server up
#   start_with_server_down_ms  the same with the server's address never answering (must stay
#                              within 5 % of the one above: the game never waits on the network)
#   adaptive_city_level / adaptive_city_fps  the city in a 1280x720 window (xvfb-run) on software GL
#                              pinned to two cores: the level adaptive quality settles on and the
#                              frame rate then held over CITY_SECONDS (target >= 55); the windows'
#                              rates and steps are printed as comments
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=${WORK:-$(mktemp -d)}
server_bin="$BUILD/tools/config-server/config-server"
game="$BUILD/app/torqueville"

mkdir -p "$work/services"
"$server_bin" 0 "$root/tools/config-server/config.json" >"$work/services/server.out" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  grep -q "listening on" "$work/services/server.out" 2>/dev/null && break
  sleep 0.05
done
port=$(head -n 1 "$work/services/server.out" | awk '{print $3}')
up="http://127.0.0.1:$port"
# An address that never answers: a socket that listens (the kernel completes connects) but never
# reads or replies, so every request waits for its time-out.
python3 -c 'import socket, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(64)
print(s.getsockname()[1], flush=True); time.sleep(100000)' >"$work/services/silent.out" &
silent=$!
trap 'kill $server $silent 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -s "$work/services/silent.out" ] && break
  sleep 0.05
done
down="http://127.0.0.1:$(head -n 1 "$work/services/silent.out")"

"$BUILD/bench/services/bench_services" fetch "$up" 21

start() {  # address data-dir
  TORQUEVILLE_CONFIG_SERVER=$1 "$game" --headless --fast --quit-after 0 --data-dir "$2"
}
elapsed_us() {
  local t0 t1
  t0=$(date +%s%N); "$@" >/dev/null 2>&1 || true; t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 ))
}
median() { sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)] / 1000}'; }
mkdir -p "$work/services/up" "$work/services/down"
start "$up" "$work/services/up" >/dev/null 2>&1 || true      # first runs make the store and sign in
start "$down" "$work/services/down" >/dev/null 2>&1 || true
# Interleaved, and each pair in the other order to the last, so a machine that slows down or
# speeds up during the runs, or a second run that finds the first one's pages warm, weighs on both
# alike.
: >"$work/services/up.times"; : >"$work/services/down.times"
for i in $(seq 31); do
  if ((i % 2)); then
    elapsed_us start "$up" "$work/services/up" >>"$work/services/up.times"
    elapsed_us start "$down" "$work/services/down" >>"$work/services/down.times"
  else
    elapsed_us start "$down" "$work/services/down" >>"$work/services/down.times"
    elapsed_us start "$up" "$work/services/up" >>"$work/services/up.times"
  fi
done
a=$(median <"$work/services/up.times")
b=$(median <"$work/services/down.times")
echo "BENCH start_with_server_ms $a ms"
echo "BENCH start_with_server_down_ms $b ms"
awk -v a="$a" -v b="$b" 'BEGIN { printf "# server down / up: %.3f (must stay within 1.05)\n", b / a }'

# Without xvfb-run (or an X display) the same run falls back to SDL's offscreen window.
city=(env LIBGL_ALWAYS_SOFTWARE=1 taskset -c 0,1 "$BUILD/bench/services/bench_services" city "${CITY_SECONDS:-10}")
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x720x24" "${city[@]}"
else
  SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} "${city[@]}"
fi
