#!/usr/bin/env bash
# Installs the Debian packages that only `make bench` needs, only those missing: the outside
# libraries the benchmarks compare against (CGAL for the garment's meshes).
set -euo pipefail

packages=(
  libcgal-dev
)

bash "$(dirname "$0")/install-missing-packages.sh" "${packages[@]}"
