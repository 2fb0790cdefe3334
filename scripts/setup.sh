#!/usr/bin/env bash
# Installs every Debian package that building, running and testing ZELK need.
# Runs as root, or through sudo.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  qt6-l10n-tools qt6-tools-dev
  libicu-dev libglib2.0-dev
  libxml2-dev libjson-glib-dev
  libsqlite3-dev liblz4-dev sqlite3
  libgtest-dev libgmock-dev
  fonts-ipafont-gothic
  xdg-utils
  chromium
  time
  systemd
  desktop-file-utils appstream
  dpkg-dev lintian man-db
  debootstrap xvfb xdotool
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
