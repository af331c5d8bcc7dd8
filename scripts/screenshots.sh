#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the README's pictures from the real program: starts Kvizomat in a
# virtual X server, types a name and a few answers, photographs the sheet,
# grades with Alt+Z, saves through the real save dialog and turns the saved
# report into a PNG. Then opens the class overview on a folder of 25 real
# reports, a copy and a broken file, picks class 5.a and photographs it.
#
#   ./scripts/screenshots.sh            docs/sheet.png, docs/report.png and docs/pregled.png
#   ./scripts/screenshots.sh --scale 2  the same at QT_SCALE_FACTOR=2, as
#                                       docs/sheet-scale2.png and docs/report-scale2.png
#
# KVIZOMAT_BUILD_DIR (default build/release) chooses the build folder and
# KVIZOMAT_DISPLAY the virtual display (default: a free one).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scale=1
if [ "${1:-}" = "--scale" ]; then scale=${2:?--scale needs a factor}; fi
suffix=""
[ "$scale" = 1 ] || suffix="-scale$scale"

for tool in Xvfb xdotool import pdftoppm xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: apt-get install xvfb xdotool imagemagick poppler-utils x11-utils" >&2
    exit 1
  fi
done

build=${KVIZOMAT_BUILD_DIR:-build/release}
if [ -z "${KVIZOMAT_SCREENSHOTS_XVFB:-}" ]; then
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build" -j"$(nproc)" --target kvizomat kvizomat-pregled kvizomat_make_class >/dev/null
  # The rest on a virtual X server large enough for the window at twice its size.
  KVIZOMAT_SCREENSHOTS_XVFB=1 exec scripts/xvfb.py --screen 1920x1440x24 \
    ${KVIZOMAT_DISPLAY:+--display "$KVIZOMAT_DISPLAY"} -- bash "$0" "$@"
fi
program=$root/$build/src/app/kvizomat

work=$(mktemp -d)
app_pid=""
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The save dialog opens in the working folder, so the report lands in $work.
(cd "$work" && exec env QT_SCALE_FACTOR="$scale" LC_ALL=C.UTF-8 "$program") >"$work/app.log" 2>&1 &
app_pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$app_pid" --name '^Kvizomat' | head -1)
xdotool windowfocus --sync "$window"
sleep 0.5

# The name box holds the prompt and has the focus; Enter starts the sheet.
xdotool key --delay 30 ctrl+a
xdotool type --delay 30 "ana novak 5.a"
xdotool key Return
sleep 0.5
# A few answers, moving on with Tab as a pupil would.
for answer in 1375 612; do
  xdotool type --delay 30 "$answer"
  xdotool key Tab
done
xdotool type --delay 30 "1806"
sleep 1.2
mkdir -p docs
import -window "$window" "docs/sheet$suffix.png"

# Grade; the save dialog proposes the name box text + ".pdf".
xdotool key alt+z
dialog=""
for _ in $(seq 50); do
  dialog=$(xdotool search --onlyvisible --pid "$app_pid" --name '.' | grep -vx "$window" | head -1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || { echo "the save dialog did not open" >&2; exit 1; }
xdotool windowfocus --sync "$dialog"
sleep 0.8
xdotool key ctrl+a
xdotool type --delay 30 "porocilo.pdf"
xdotool key Return

# Once the report is on disk the program closes itself.
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then echo "the program did not close after saving" >&2; exit 1; fi
app_pid=""
[ -f "$work/porocilo.pdf" ] || { echo "no report was saved" >&2; exit 1; }
pdftoppm -png -r 80 -singlefile "$work/porocilo.pdf" "docs/report$suffix"
pdfinfo "$work/porocilo.pdf" | grep -E '^(Page size|Pages):'
pdffonts "$work/porocilo.pdf" | tail -n +3 | awk '{print "Font: " $1}'
echo "docs/sheet$suffix.png docs/report$suffix.png"

[ "$scale" = 1 ] || exit 0
# The class overview: class 5.a picked with Alt+R and the first class below "vsi razredi".
"$root/$build/tests/overview/kvizomat_make_class" "$work/razred" 25
cp "$work/razred/Ana Novak 5.a.pdf" "$work/razred/Ana Novak 5.a - kopija.pdf"
echo "to ni PDF" >"$work/razred/zapiski.pdf"
(cd "$work" && exec env LC_ALL=C.UTF-8 "$root/$build/src/teacher/kvizomat-pregled" razred) >"$work/pregled.log" 2>&1 &
app_pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$app_pid" --name '^Kvizomat' | head -1)
xdotool windowfocus --sync "$window"
sleep 2
xdotool key alt+r
xdotool key Down
sleep 1
import -window "$window" docs/pregled.png
echo "docs/pregled.png"
