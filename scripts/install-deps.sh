#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Hourvane needs.
# Does nothing when they are all present.
set -euo pipefail

packages=(
  g++ clang cmake ninja-build pkg-config make
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev
  libicu-dev libpcre2-dev libcurl4-openssl-dev libssl-dev libx11-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
