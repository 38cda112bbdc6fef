#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run; only what is missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config ccache
    libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev
    libsimdjson-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri
    libfreetype-dev fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
