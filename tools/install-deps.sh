#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run, only what is missing, and makes the German
# locale that the locale-independence test switches to.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config ccache
    libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev
    libsimdjson-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri
    libfreetype-dev fonts-dejavu-core
    locales
)
# The glTF validator that checks the committed models runs on Node.js; any node and npm on the PATH will do.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    packages+=(nodejs npm)
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -ne 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A decimal comma, so that number formatting is tested against a locale that would break it.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    echo "Making the locale de_DE.UTF-8"
    $sudo localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
