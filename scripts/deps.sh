#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: does nothing when all packages are already present.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build ccache pkg-config g++ git
  # libraries
  qt6-base-dev qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev qt6-multimedia-dev libgl-dev
  libsqlite3-dev libjpeg-dev libcurl4-openssl-dev libgdal-dev libeccodes-dev libeccodes-tools
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev sqlite3
  # test peers
  socat proj-bin libproj-dev proj-data gpsd-clients python3 python3-pyftpdlib
  python3-nmea2 geographiclib-tools python3-gpxpy gpsbabel gdal-bin openssl
  python3-pil python3-openssl x11-utils
  # package checks
  lintian desktop-file-utils dpkg-dev file
  # fuzz targets
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}" >&2
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
