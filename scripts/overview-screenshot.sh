#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes docs/pregled.png: the class overview on a folder of 25 real reports,
# a copy of one of them and a broken file, with class 5.a picked out in the
# class box, photographed in a virtual X server.
#
# KVIZOMAT_BUILD_DIR (default build/release) and KVIZOMAT_DISPLAY (default :67)
# choose the build folder and the virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

for tool in Xvfb xdotool import xdpyinfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: apt-get install xvfb xdotool imagemagick x11-utils" >&2
    exit 1
  fi
done

build=${KVIZOMAT_BUILD_DIR:-build/release}
display=${KVIZOMAT_DISPLAY:-:67}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target kvizomat-pregled kvizomat_make_class >/dev/null
program=$root/$build/src/pregled/kvizomat-pregled
make_class=$root/$build/tests/overview/kvizomat_make_class

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$make_class" "$work/razred" 25
cp "$work/razred/Ana Novak 5.a.pdf" "$work/razred/Ana Novak 5.a - kopija.pdf"
echo "to ni PDF" >"$work/razred/zapiski.pdf"

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$work" && exec env LC_ALL=C.UTF-8 "$program" razred) >"$work/app.log" 2>&1 &
app_pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$app_pid" --name '^Kvizomat' | head -1)
xdotool windowfocus --sync "$window"
sleep 2
# Alt+R to the class box; the first class after "vsi razredi" is 5.a.
xdotool key alt+r
xdotool key Down
sleep 1
mkdir -p docs
import -window "$window" docs/pregled.png
echo "docs/pregled.png"
