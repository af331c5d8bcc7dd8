#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the Windows program under Wine against the floor window built
# for Windows, with bench/startup.sh's probe and method. Informational: Wine
# is not Windows, but a change that slows the program's start shows here too.
#
#   bench/windows-startup.sh <linux-bench-build> <windows-build> [pairs]
#
# The Linux build gives the probe (scripts/bench.sh makes build-bench); the
# Windows build (scripts/windows.sh --test) gives the installer and the floor.
set -euo pipefail
bench_build="${1:?Linux bench build (build-bench)}"
windows_build="${2:?Windows build (build/windows)}"
pairs="${3:-15}"
here="$(cd "$(dirname "$0")" && pwd)"

prefix="$(mktemp -d)"
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
"$wine" wineboot --init >/dev/null 2>&1
wineserver -w
cp /usr/share/wine/fonts/*.ttf /usr/share/fonts/truetype/liberation/*.ttf "$prefix/drive_c/windows/Fonts/"
"$wine" "$(ls "$windows_build"/kvizomat-*-win64.exe)" /S >/dev/null 2>&1
wineserver -w
bin="$prefix/drive_c/Program Files/Kvizomat/bin"
# The floor beside the installed program, so that both load the same DLLs.
cp "$windows_build/bench/kvizomat_floor_window.exe" "$bin/"
# One wine server for every start, as on a running desktop.
wineserver -p

for which in kvizomat kvizomat_floor_window; do
  printf '#!/bin/sh\ncd "%s" && exec %s "%s/%s.exe"\n' "$bin" "$wine" "$bin" "$which" >"$prefix/$which"
  chmod +x "$prefix/$which"
done
KVIZOMAT_STARTUP_PROGRAM="$prefix/kvizomat" KVIZOMAT_STARTUP_FLOOR="$prefix/kvizomat_floor_window" \
  bash "$here/startup.sh" "$bench_build" "$pairs"
