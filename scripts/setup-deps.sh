#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that building, running and testing Kvizomat need.
# Idempotent and quiet: when everything is already there it installs nothing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  libhpdf-dev
  fonts-liberation
  googletest libgtest-dev libbenchmark-dev
  libpoppler-cpp-dev libpoppler-qt6-dev poppler-utils qpdf zlib1g-dev
  xvfb xauth x11-utils xdotool libx11-dev libxtst-dev libxdamage-dev
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 imagemagick
  # the screen reader tests: Orca, its speech server, the sources of a Slovenian locale
  orca speech-dispatcher locales
  desktop-file-utils appstream dpkg-dev
  clang libclang-rt-14-dev
  lintian man-db
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
