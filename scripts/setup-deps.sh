#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that building, running and testing Kvizomat need.
# Idempotent and quiet: when everything is already there it installs nothing.
#
#   scripts/setup-deps.sh           everything: build, run, tests, benchmarks, fuzzing
#   scripts/setup-deps.sh package   only what building the Debian package needs
#                                   (scripts/package.sh): no test tools
set -euo pipefail

# Building the programs, their manual pages and the .deb: compilers, Qt,
# libharu, poppler for the class overview, and what CPack's Debian generator
# runs to work out the package's dependencies (dpkg-shlibdeps, file).
package_packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libhpdf-dev
  libpoppler-cpp-dev
  dpkg-dev file
)

# Running the program from the build folder, and every test and benchmark.
test_packages=(
  qt6-translations-l10n fonts-liberation
  googletest libgtest-dev libbenchmark-dev
  libpoppler-qt6-dev poppler-utils qpdf zlib1g-dev
  xvfb xauth x11-utils xdotool libx11-dev libxtst-dev libxdamage-dev
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 imagemagick
  # the screen reader tests: Orca, its speech server, the sources of a Slovenian locale
  orca speech-dispatcher locales
  desktop-file-utils appstream
  clang libclang-rt-14-dev
  lintian man-db
  # the layout of the C++ sources (.clang-format, scripts/format.sh)
  clang-format
  # the MSI's tables, checked from stand-in files without the Windows build
  wixl msitools
)

case "${1:-all}" in
  all) packages=("${package_packages[@]}" "${test_packages[@]}") ;;
  package) packages=("${package_packages[@]}") ;;
  *)
    echo "usage: $0 [package]" >&2
    exit 2
    ;;
esac

# shellcheck source=apt.sh
. "$(dirname "$0")/apt.sh"
apt_install "${packages[@]}"
