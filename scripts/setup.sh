#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need, when missing, and
# those named as arguments (what another script needs beside them).
# With --only, those named alone (what a script needs that builds nothing else).
# Usage: scripts/setup.sh [--only] [package...]
set -euo pipefail
only=false
if [ "${1:-}" = --only ]; then
  only=true
  shift
fi
packages=(g++ cmake make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
  libfltk1.3-dev libmodbus-dev libpng-dev xvfb xauth xdotool x11-utils openbox imagemagick fonts-dejavu-core fonts-liberation2 clang-format)
packages+=(tshark)  # Wireshark's dissectors read mv90ctl --pcap back in the e2e suite
packages+=(libmosquitto-dev mosquitto mosquitto-clients openssl)  # mv90ctl serve's MQTT client; a broker and certificates for its e2e test
! $only || packages=()
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -o DPkg::Lock::Timeout=300 "${missing[@]}"
fi
