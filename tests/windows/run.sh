#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build under Wine, on a private Xvfb (scripts/windows.sh --test):
#   1. the unit suites, cross-built, run by ctest through Wine;
#   2. the installer installs silently (/S) into a fresh Wine prefix, with
#      the program, its DLLs, plugins and catalogue, the Start-menu entry and
#      the uninstaller, and nothing of the Linux package;
#   3. the installed program, started in its own folder as the Start menu
#      starts it, under Slovenian and then US English settings: a whole
#      attempt typed with X keys, an existing name refused and left as it
#      was, the report saved through the dialog into Documents and read back;
#   4. with the class overview built: the installed kvizomat-pregled.exe
#      writes the CSV of the reports step 3 saved (--csv), and its window
#      opens on that folder;
#   5. a full disk (a small tmpfs as a Wine drive): the message, and the sheet
#      kept.
# Screenshots and logs land in <build>/wine-test.
#
# Wine has no Arial, Courier New or MS Sans Serif; the program substitutes the
# Liberation fonts for them, as on Linux, and these (with Wine's own) are
# copied into the prefix's Fonts folder, where Windows programs look.
set -euo pipefail
build="$1" installer="$2" dll_dirs="$3"
out="$build/wine-test"
wine=/usr/lib/wine/wine64
# A run that was stopped may have left its full drive mounted.
if mountpoint -q "$out/full" 2>/dev/null; then umount -l "$out/full"; fi
rm -rf "$out"
mkdir -p "$out"
export WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="$out/home"
mkdir -p "$HOME"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# A private X server on the first free display.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
prefixes=()
cleanup() {
  for p in "${prefixes[@]}"; do WINEPREFIX="$p" wineserver -k 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

new_prefix() {
  export WINEPREFIX="$out/$1"
  prefixes+=("$WINEPREFIX")
  "$wine" wineboot --init >"$out/$1.log" 2>&1
  WINEPREFIX="$WINEPREFIX" wineserver -w
  cp /usr/share/wine/fonts/*.ttf /usr/share/fonts/truetype/liberation/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}

# --- 1. the unit suites ------------------------------------------------------------
new_prefix units
WINEPATH="$(printf '%s' "$dll_dirs" | sed -E 's#(^|;)/#\1Z:/#g')" \
  ctest --test-dir "$build" --output-on-failure -j2 --timeout 300 >"$out/ctest.log" 2>&1 \
  && pass "unit suites under Wine ($(grep -o '[0-9]*% tests passed.*' "$out/ctest.log" | head -1))" \
  || { tail -40 "$out/ctest.log"; fail "unit suites under Wine (see $out/ctest.log)"; }

# --- 2. the installer ---------------------------------------------------------------
new_prefix prefix
start=$(date +%s.%N)
"$wine" "$installer" /S >"$out/install.log" 2>&1
wineserver -w
echo "installed in $(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }') s"
inst="$WINEPREFIX/drive_c/Program Files/Kvizomat"
for f in bin/kvizomat.exe bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/libhpdf.dll bin/libpng16.dll \
  bin/zlib1.dll bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll bin/libwinpthread-1.dll \
  bin/platforms/qwindows.dll bin/styles/qwindowsvistastyle.dll bin/translations/qt_sl.qm bin/qt.conf \
  Uninstall.exe; do
  [ -f "$inst/$f" ] || fail "the installed folder lacks $f"
done
for f in share lib include; do
  [ ! -e "$inst/$f" ] || fail "the installed folder holds the Linux package's $f"
done
shortcut="$(find "$WINEPREFIX/drive_c" -name Kvizomat.lnk | head -1)"
[ -n "$shortcut" ] && pass "Start-menu entry ${shortcut#"$WINEPREFIX/"}" || fail "no Start-menu entry Kvizomat"
# The class overview, when the build has it: both programs, the poppler and
# freetype DLLs they import, and its Start-menu entry, whose name has an en
# dash (U+2013; Wine keeps Windows' UTF-16 names as UTF-8 here).
overview=0
grep -q '^KVIZOMAT_OVERVIEW:BOOL=ON' "$build/CMakeCache.txt" && overview=1
if [ "$overview" = 1 ]; then
  for f in bin/kvizomat-pregled.exe bin/kvizomat-bralec.exe 'bin/libpoppler-qt6*.dll' 'bin/libpoppler-[0-9]*.dll' \
    bin/libfreetype.dll; do
    compgen -G "$inst/$f" >/dev/null || fail "the installed folder lacks $f"
  done
  entry="$(find "$WINEPREFIX/drive_c" -name 'Kvizomat – pregled razreda.lnk' | head -1)"
  [ -n "$entry" ] && pass "Start-menu entry ${entry#"$WINEPREFIX/"}" \
    || fail "no Start-menu entry 'Kvizomat – pregled razreda' ($(find "$WINEPREFIX/drive_c" -name '*.lnk' -path '*Kvizomat*' | tr '\n' ' '))"
fi
echo "installed folder: $(du -sk "$inst" | cut -f1) KiB"

# --- 3. an attempt in the installed program ------------------------------------------
# A window found by its title may not have painted yet: screenshots wait a
# moment (only the pictures do; every check waits on the windows themselves).
shot() { sleep 0.5; import -window root "$out/$1.png" 2>/dev/null || true; }
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
# Waits (up to 30 s) for a visible window whose title matches $1; prints its id.
wait_window() {
  local id=""
  for _ in $(seq 300); do
    id="$(window_named "$1")"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Waits (up to 30 s) until no visible window's title matches $1.
wait_gone() {
  for _ in $(seq 300); do
    [ -z "$(window_named "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}

documents="$(find "$WINEPREFIX/drive_c/users" -maxdepth 2 -name Documents | grep -v Public | head -1)"
documents="$(readlink -f "$documents")"
program_pid="" main=""
# Starts the installed program in folder $1 under locale $2 (log tag $3) and
# waits for its window.
start_program() {
  (cd "$1" && exec env LANG="$2" LC_ALL="$2" "$wine" "$inst/bin/kvizomat.exe" >"$out/program-$3.log" 2>&1) &
  program_pid=$!
  main="$(wait_window '^Kvizomat - ')" || return 1
  xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
}
# The name, Enter, and an answer in every box in Tab order (the partial
# products are two lines).
answers=(11 22 "33 44" 55 66 77 88 99 "12 13" 14 15 16)
type_sheet() {
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 30 "ana novak 5.a"
  xdotool key Return
  local a line first
  for a in "${answers[@]}"; do
    first=1
    for line in $a; do
      [ $first = 1 ] || xdotool key Return
      xdotool type --delay 30 "$line"
      first=0
    done
    xdotool key Tab
  done
}
# Grades (Alt+Z) and waits for the save dialog.
open_save_dialog() {
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  xdotool key alt+z
  wait_window '^(Shrani|Save)' >/dev/null
}
# Presses Enter on a message box once it is up; fails when none comes.
dismiss_message() {
  wait_window '^[Kk]vizomat$' >/dev/null || return 1
  shot "$1"
  xdotool key Return
  wait_gone '^[Kk]vizomat$'
}

attempt() {
  local lang="$1" tag="$2" decimal="$3"
  local proposed="$documents/Ana Novak 5.a.pdf" saved="$documents/porocilo-$tag.pdf"
  printf 'not a report' >"$proposed"
  # Started in its own folder, as the Start menu starts it.
  start_program "$inst/bin" "$lang" "$tag" || { fail "$tag: no window"; kill "$program_pid"; return; }
  type_sheet
  shot "$tag-sheet"
  open_save_dialog || { shot "$tag-no-dialog"; fail "$tag: no save dialog"; kill "$program_pid"; return; }
  shot "$tag-save-dialog"
  xdotool key Return
  dismiss_message "$tag-refusal" || fail "$tag: no refusal of the existing name"
  [ "$(cat "$proposed")" = "not a report" ] && pass "$tag: the existing file is untouched" \
    || fail "$tag: the existing file changed"
  open_save_dialog || { fail "$tag: no save dialog the second time"; kill "$program_pid"; return; }
  xdotool key ctrl+a
  xdotool type --delay 30 "porocilo-$tag.pdf"
  xdotool key Return
  local code=0
  wait "$program_pid" || code=$?
  [ "$code" = 0 ] || fail "$tag: the program ended with $code"
  rm -f "$proposed"
  if [ ! -f "$saved" ]; then
    fail "$tag: no report in Documents ($documents)"
    return
  fi
  local text
  text="$(pdftotext -layout "$saved" - | tr -s ' ')"
  printf '%s\n' "$text" >"$out/report-$tag.txt"
  pdftoppm -png -r 60 "$saved" "$out/report-$tag"
  grep -q "Ana Novak 5.a" <<<"$text" || fail "$tag: the report does not name the pupil"
  for a in 11 22 33 44 55 66 77 88 99 12 13 14 15 16; do
    grep -qw "$a" <<<"$text" || fail "$tag: the answer $a is not in the report"
  done
  grep -Eq "Tock: [0-9]+[$decimal][0-9] od [0-9]+[$decimal][0-9]" <<<"$text" \
    || fail "$tag: the points are not written with the locale's decimal '$decimal'"
  pass "$tag: attempt typed, existing name refused, report saved in Documents and read back"
}
attempt sl_SI.UTF-8 sl ,
attempt en_US.UTF-8 en .

# --- 4. the class overview on the reports just saved ------------------------------------
if [ "$overview" = 1 ]; then
  folder="$(WINEPREFIX="$WINEPREFIX" winepath -w "$documents" 2>/dev/null)"
  csv="$out/razred.csv"
  code=0
  (cd "$out" && LANG=sl_SI.UTF-8 LC_ALL=sl_SI.UTF-8 "$wine" "$inst/bin/kvizomat-pregled.exe" --csv razred.csv "$folder" \
    >"$out/pregled-csv.log" 2>&1) || code=$?
  rows="$(grep -c '^Ana Novak 5\.a;' "$csv" 2>/dev/null || true)"
  if [ "$code" = 0 ] && [ "${rows:-0}" -ge 1 ] && grep -q ';5\.a;' "$csv"; then
    pass "overview: --csv on Documents gives the pupil's row ($rows of $(($(wc -l <"$csv") - 1)) rows)"
  else
    fail "overview: --csv ended with $code, $rows rows of the pupil (see $out/pregled-csv.log, $csv)"
  fi
  # The window, started from its own folder as the Start menu starts it, on
  # the same folder; closed with Alt+F4.
  (cd "$inst/bin" && exec env LANG=sl_SI.UTF-8 LC_ALL=sl_SI.UTF-8 "$wine" "$inst/bin/kvizomat-pregled.exe" "$folder" \
    >"$out/pregled-window.log" 2>&1) &
  pregled_pid=$!
  if window="$(wait_window 'pregled razreda')"; then
    sleep 2
    shot overview-window
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool key alt+F4
    if wait_gone 'pregled razreda'; then
      # The window gone, the program must end too (up to 30 s).
      for _ in $(seq 300); do kill -0 "$pregled_pid" 2>/dev/null || break; sleep 0.1; done
      if kill -0 "$pregled_pid" 2>/dev/null; then
        fail "overview: the window closed but kvizomat-pregled.exe did not end within 30 s"
        kill "$pregled_pid" 2>/dev/null || true
        wait "$pregled_pid" 2>/dev/null || true
      else
        code=0
        wait "$pregled_pid" || code=$?
        [ "$code" = 0 ] && pass "overview: the window opens on Documents and closes" \
          || fail "overview: the window ended with $code"
      fi
    else
      fail "overview: the window does not close"
      kill "$pregled_pid" 2>/dev/null || true
    fi
  else
    shot overview-no-window
    fail "overview: no window"
    kill "$pregled_pid" 2>/dev/null || true
  fi
fi

# --- 5. a full disk ------------------------------------------------------------------
# A full disk: a small tmpfs as drive F:, filled up. Saving there fails with
# a message and the sheet stays, with nothing left behind on the drive.
full="$out/full"
mkdir -p "$full"
if mount -t tmpfs -o size=256k tmpfs "$full" 2>/dev/null; then
  dd if=/dev/zero of="$full/fill" bs=4k 2>/dev/null || true
  ln -s "$full" "$WINEPREFIX/dosdevices/f:"
  if start_program "$full" sl_SI.UTF-8 full; then
    type_sheet
    if open_save_dialog; then
      xdotool key Return
      dismiss_message full-disk-message || fail "full disk: no message"
      kill -0 "$program_pid" 2>/dev/null && pass "full disk: the program keeps the sheet" \
        || fail "full disk: the program ended"
      shot full-disk-sheet
      [ "$(ls "$full")" = fill ] || fail "full disk: left behind: $(ls "$full" | tr '\n' ' ')"
    else
      fail "full disk: no save dialog"
    fi
  else
    fail "full disk: no window"
  fi
  # The program ran in the drive's folder: it and the wine server must be
  # gone before the drive can be unmounted.
  WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  WINEPREFIX="$WINEPREFIX" wineserver -w 2>/dev/null || true
  umount "$full" 2>/dev/null || umount -l "$full"
else
  echo "full disk: skipped (mounting a tmpfs needs root)"
fi

echo "screenshots and logs: $out"
[ "$failures" = 0 ] || { echo "$failures Windows check(s) failed" >&2; exit 1; }
echo "all Windows checks passed"
