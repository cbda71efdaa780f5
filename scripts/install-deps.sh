#!/usr/bin/env bash
# Installs what AmpDesk needs to build, test and run on Debian 12. Debian
# packages only; run as root or with sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6serialport6-dev libgl-dev
  # the response graph as SVG (the window's export, ampctl plot)
  qt6-svg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the command-line program: standalone Asio (header-only: its loop and
  # ports), its arguments and its JSON
  libasio-dev libcli11-dev nlohmann-json3-dev
  xvfb xauth xdotool x11-apps imagemagick
  fonts-wqy-microhei fonts-liberation
  # the Debian package (cpack) and its test
  dpkg-dev lintian desktop-file-utils
  # the device server between the network tests and ampsim
  ser2net
  # ampctl for Windows: the cross compiler (posix threads), Wine to test it,
  # groff for the zip's text manual
  g++-mingw-w64-x86-64-posix wine64 wine groff-base
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
