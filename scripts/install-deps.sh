#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail

packages=(
  g++
  cmake
  ninja-build
  make
  ccache
  libgtest-dev
  libgmock-dev
  libdw-dev
  libsdl2-dev
  libepoxy-dev
  libegl-dev
  libgl-dev
  libgl1-mesa-dri
  libegl-mesa0
  libpng-dev
  libstb-dev
  libembree-dev
  libbenchmark-dev
  libmimalloc-dev
  libtinyxml-dev
  fontconfig
  libfreetype-dev
  libfontconfig-dev
  fonts-dejavu-core
  fonts-dejavu-extra
  libgtk-3-dev
  libxtst-dev
  xvfb
  xauth
  libasan8
  libubsan1
  python3
  python3-aiosmtpd
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing missing packages: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
