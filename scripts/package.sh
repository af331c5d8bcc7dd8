#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of Kvizomat (Release, without tests: the programs,
# manual pages and documents), installing only what that build needs, and leaves
# kvizomat_<version>_<arch>.deb in build/package. Install it with
#   sudo apt-get install ./build/package/kvizomat_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh package
build=build/package
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKVIZOMAT_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/kvizomat_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/kvizomat_*.deb)
dpkg-deb --field "$deb" Package Version Architecture Depends Installed-Size
echo "$deb"
