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
  # the MSI's tables, checked from stand-in files without the Windows build
  wixl msitools
)

# shellcheck source=apt.sh
. "$(dirname "$0")/apt.sh"
apt_install "${packages[@]}"
