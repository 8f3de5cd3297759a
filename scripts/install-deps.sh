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

bash "$(dirname "$0")/install-missing-packages.sh" "${packages[@]}"
