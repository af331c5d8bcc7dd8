#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The MSI as cmake/WindowsMsiBuild.cmake makes it, from an install tree of
# stand-in files (the Windows build is not needed for its tables), with the
# upgrade code the Windows build uses, checked by msi_tables.py. The Windows
# tests (run.sh) check the real package the same way.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

code="$(sed -n 's/^set(KVIZOMAT_MSI_UPGRADE_CODE \([^)]*\))$/\1/p' "$source_dir/cmake/WindowsMsi.cmake")"
[ -n "$code" ] || { echo "no KVIZOMAT_MSI_UPGRADE_CODE in cmake/WindowsMsi.cmake" >&2; exit 1; }

# The files the package always holds, and a folder below bin.
stage="$work/stage"
mkdir -p "$stage/bin/platforms"
for f in bin/kvizomat.exe bin/kvizomat-pregled.exe bin/kvizomat-bralec.exe bin/kvizomat-nastavitve.exe \
  bin/qt.conf bin/platforms/qwindows.dll; do
  printf 'stand-in\n' >"$stage/$f"
done
cmake -DSTAGE="$stage" -DOUTPUT="$work/kvizomat-1.0.0-win64.msi" -DVERSION=1.0.0 -DUPGRADE_CODE="$code" \
  -DWIXL="$(command -v wixl)" -DMSIBUILD="$(command -v msibuild)" \
  -P "$source_dir/cmake/WindowsMsiBuild.cmake" >"$work/msi.log" 2>&1 \
  || { cat "$work/msi.log" >&2; echo "WindowsMsiBuild.cmake failed" >&2; exit 1; }
python3 "$here/msi_tables.py" "$work/kvizomat-1.0.0-win64.msi"
