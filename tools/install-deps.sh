#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run.
# Safe to run again: it only installs what is missing.
set -euo pipefail

PKGS=(
  build-essential g++ cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsqlite3-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  libgles-dev libegl-dev libgl1-mesa-dri
  libcurl4-openssl-dev libcurl4 ca-certificates libpugixml-dev libpng-dev libjpeg62-turbo-dev
  openssl python3
  xvfb xauth
  clang libclang-rt-14-dev
)

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "error: need root (or sudo) to install: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
