#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are missing.
# Quick when everything is present; works as root and through sudo.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libdeflate-dev
  libpng-dev libjpeg62-turbo-dev
  libtinyxml-dev
  libfreetype-dev libfontconfig-dev
  libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
  libx11-dev libxtst-dev xvfb
  libstb-dev
  fonts-dejavu-core fonts-wqy-microhei
  librecast-dev
  clang clang-format
  imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
