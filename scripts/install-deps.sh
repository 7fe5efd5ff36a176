#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need; skips what is already there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev libasound2-dev libxcb1-dev
  libgtest-dev libgmock-dev
  fonts-dejavu-core fonts-dejavu-extra libxcb1-dev
)
if [ "${1:-}" = "--tests" ]; then
  packages+=(xvfb xauth xdotool x11-apps x11-utils imagemagick clang libclang-rt-14-dev clang-format
    iproute2 openbox icewm wmctrl)
  # the installed tree and the Debian package
  packages+=(desktop-file-utils appstream man-db git dpkg-dev debhelper fakeroot lintian)
  # the game as a Wayland client
  packages+=(weston qt6-wayland)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
