#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need; skips what is already there.
#   --tests    also what the tests need, including the Windows cross build and Wine
#   --windows  only what the Windows cross build and its Wine tests need, on top of the base
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev libasound2-dev libxcb1-dev libfontconfig-dev libglib2.0-dev
  libgtest-dev libgmock-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation libxcb1-dev
)
windows_packages=(
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
  googletest zip wine wine32:i386 fonts-wine xvfb xauth xdotool x11-utils imagemagick
)
case "${1:-}" in
  --tests)
    packages+=(xvfb xauth xdotool x11-apps x11-utils imagemagick clang libclang-rt-14-dev clang-format
               iproute2 openbox icewm wmctrl "${windows_packages[@]}")
    # the installed tree and the Debian package
    packages+=(desktop-file-utils appstream man-db git dpkg-dev debhelper fakeroot lintian)
    # the game as a Wayland client
    packages+=(weston qt6-wayland) ;;
  --windows) packages+=("${windows_packages[@]}") ;;
esac
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
need_i386=0
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
    case "$p" in *:i386) need_i386=1 ;; esac
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
# Wine runs the 32-bit program through the i386 libraries of the multiarch archive.
if [ "$need_i386" = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
