#!/usr/bin/env bash
# Installs what the build needs from Debian's packages, only when something is missing.
# Sourced or run by run.sh, test.sh and bench.sh; safe to run again.
set -euo pipefail

PACKAGES=(
  cmake g++ ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev xvfb xauth libgl1-mesa-dri libopenal-dev
  libcurl4-openssl-dev libcpp-httplib-dev nlohmann-json3-dev libglm-dev libcli11-dev libstb-dev
  fonts-dejavu-core libbullet-dev libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev libfmt-dev
)

missing=()
for p in "${PACKAGES[@]}" "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
