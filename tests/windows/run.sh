#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build under Wine, on a private Xvfb (scripts/windows.sh --test
# runs this on one from scripts/xvfb.py):
#   1. the unit suites, cross-built, run by ctest through Wine;
#   2. the NSIS installer installs silently (/S) into a fresh Wine prefix,
#      with both programs, the overview's worker, their DLLs, plugins and
#      catalogue, both Start-menu entries and the uninstaller, nothing of
#      the Linux package and no school settings, and the settings folder
#      made the administrators' (what it asks of icacls and takeown, recorded
#      by stand-ins for them: Wine's do nothing and Wine keeps no rights);
#   3. the installed program, started in its own folder as the Start menu
#      starts it, under Slovenian and then US English settings: a whole
#      attempt typed with X keys, an existing name refused and left as it
#      was, the report saved through the dialog into Documents and read back;
#   4. the installed class overview on a class of real reports: --csv gives
#      a row for each of them, and the window opens, reads them, shows the
#      class and, closed with Alt+F4, ends within seconds (three times: what
#      kept it from ending was a race);
#   5. a full disk (a small tmpfs as a Wine drive): the message, and the sheet
#      kept;
#   6. the NSIS installer's school settings (/LESTVICA= /MAPA= /SAMO_TAM=):
#      exactly the values given in the machine-wide settings file, none
#      without them, the file kept when the installer runs again without
#      them, and gone with the uninstaller, which leaves nothing behind; the
#      settings folder taken over again on every run, and an installation
#      that cannot secure it failing without touching the school's file;
#   7. the MSI's tables (msi_tables.py: every GUID upper case in braces, the
#      upgrade code the same in Property and Upgrade, the settings folder's
#      rights); the MSI in a fresh prefix (msiexec /qn): installed without
#      properties (no settings, the settings folder made) with the same
#      files as the NSIS installer, a typed
#      attempt from it, uninstalled without a trace but the reports; an
#      older MSI with the school's properties, upgraded by this one without
#      them (the file stays, one Kvizomat is registered), uninstalled; with
#      a drop folder and a scale set, a typed attempt saves into its class
#      folder, graded by the school's scale.
# Screenshots and logs land in <build>/wine-test.
#
# Wine has no Arial, Courier New or MS Sans Serif; the program substitutes the
# Liberation fonts for them, as on Linux, and these (with Wine's own) are
# copied into the prefix's Fonts folder, where Windows programs look. Wine
# takes its code page from the Unix locale: the Slovenian and English UTF-8
# locales are compiled into the output folder, so that Slovenian file names
# reach the programs whole on a machine without those locales.
set -euo pipefail
build="$1" installer="$2" msi="$3" dll_dirs="$4"
# The X server is scripts/xvfb.py's, started by windows.sh around this
# script; the Wine programs' windows must not land on a real desktop.
if [ -z "${KVIZOMAT_WINDOWS_XVFB:-}" ] || [ -z "${DISPLAY:-}" ]; then
  echo "run.sh runs on the X server windows.sh starts for it: scripts/windows.sh --test" >&2
  exit 2
fi
out="$build/wine-test"
wine=/usr/lib/wine/wine64
# A run that was stopped may have left its full drive mounted.
if mountpoint -q "$out/full" 2>/dev/null; then umount -l "$out/full"; fi
rm -rf "$out"
mkdir -p "$out"
export WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="$out/home"
mkdir -p "$HOME"
export LOCPATH="$out/locales"
mkdir -p "$LOCPATH"
for locale in sl_SI en_US; do
  localedef -i "$locale" -f UTF-8 "$LOCPATH/$locale.UTF-8" >"$out/localedef.log" 2>&1 \
    || { echo "localedef $locale failed (see $out/localedef.log)" >&2; exit 1; }
done

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

prefixes=()
cleanup() {
  for p in "${prefixes[@]}"; do WINEPREFIX="$p" wineserver -k 2>/dev/null || true; done
}
trap cleanup EXIT

new_prefix() {
  export WINEPREFIX="$out/$1"
  prefixes+=("$WINEPREFIX")
  "$wine" wineboot --init >"$out/$1.log" 2>&1
  WINEPREFIX="$WINEPREFIX" wineserver -w
  cp /usr/share/wine/fonts/*.ttf /usr/share/fonts/truetype/liberation/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}

# --- 1. the unit suites ------------------------------------------------------------
# Now and then (2 runs in 6, never alone in 19 tries) one of the first suites
# started in a fresh prefix prints every test passed and then never ends
# under Wine; such a suite is run once more rather than failing the run. A
# suite that fails is not repeated, and the log keeps the timeout.
new_prefix units
WINEPATH="$(printf '%s' "$dll_dirs" | sed -E 's#(^|;)/#\1Z:/#g')" \
  ctest --test-dir "$build" --output-on-failure -j2 --timeout 300 --repeat after-timeout:2 >"$out/ctest.log" 2>&1 \
  && pass "unit suites under Wine ($(grep -o '[0-9]*% tests passed.*' "$out/ctest.log" | head -1))" \
  || { tail -40 "$out/ctest.log"; fail "unit suites under Wine (see $out/ctest.log)"; }

# --- 2. the installer ---------------------------------------------------------------
# Runs "$@" (Windows' command line as written) from a batch file, as an
# administrator types it: Wine would otherwise quote each argument anew.
run_batch() {
  local name="$1"; shift
  printf '@%s\r\n' "$*" >"$out/$name.bat"
  "$wine" cmd /c "$(winepath -w "$out/$name.bat" 2>/dev/null)" >"$out/$name.log" 2>&1
  local code=$?
  wineserver -w
  return $code
}
win_path() { winepath -w "$1" 2>/dev/null; }
# The school's settings file, where Qt keeps the system scope on Windows.
settings_file() { printf '%s' "$WINEPREFIX/drive_c/ProgramData/kvizomat/kvizomat.ini"; }
# The settings file's text with Windows' line ends made Unix ones.
settings_text() { tr -d '\r' <"$(settings_file)"; }
# Every file under $1, relative, sorted.
files_under() { (cd "$1" && find . -type f | sed 's#^\./##' | LC_ALL=C sort); }
# What an installation must hold: both programs, the overview's worker, the
# DLLs they import, plugins, catalogue, both Start-menu entries (the
# overview's name has an en dash, U+2013; Wine keeps Windows' UTF-16 names as
# UTF-8 here), and nothing of the Linux package. $1 the folder, $2 the
# installer's name in the messages.
check_installation() {
  local inst="$1" what="$2" f entry
  for f in bin/kvizomat.exe bin/kvizomat-pregled.exe bin/kvizomat-bralec.exe bin/kvizomat-nastavitve.exe \
    bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/libhpdf.dll bin/libpng16.dll \
    bin/zlib1.dll bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll bin/libwinpthread-1.dll \
    'bin/libpoppler-qt6*.dll' 'bin/libpoppler-[0-9]*.dll' bin/libfreetype.dll \
    bin/platforms/qwindows.dll bin/styles/qwindowsvistastyle.dll bin/translations/qt_sl.qm bin/qt.conf; do
    compgen -G "$inst/$f" >/dev/null || fail "$what: the installed folder lacks $f"
  done
  for f in share lib include; do
    [ ! -e "$inst/$f" ] || fail "$what: the installed folder holds the Linux package's $f"
  done
  for entry in Kvizomat 'Kvizomat – pregled razreda'; do
    f="$(find "$WINEPREFIX/drive_c" -name "$entry.lnk" | head -1)"
    [ -n "$f" ] && pass "$what: Start-menu entry ${f#"$WINEPREFIX/"}" \
      || fail "$what: no Start-menu entry '$entry' ($(find "$WINEPREFIX/drive_c" -name '*.lnk' -path '*Kvizomat*' | tr '\n' ' '))"
  done
  [ ! -e "$(settings_file)" ] || fail "$what: settings written without being given: $(settings_text)"
  echo "$what: installed folder $(du -sk "$inst" | cut -f1) KiB"
}
# Nothing of Kvizomat left after an uninstall: program folder, Start menu,
# settings, registry.
check_nothing_left() {
  local what="$1" left
  left="$(find "$WINEPREFIX/drive_c" \( -path '*/Program Files/Kvizomat*' -o -iname '*kvizomat*.lnk' \
    -o -path '*Start Menu*Kvizomat*' -o -path '*/ProgramData/kvizomat*' \) 2>/dev/null | head -5)"
  grep -qi 'Software\\\\Kvizomat' "$WINEPREFIX/system.reg" && left="$left registry: $(grep -i 'Software\\\\Kvizomat' "$WINEPREFIX/system.reg" | head -2)"
  [ -z "$left" ] && pass "$what: nothing left behind" || fail "$what: left behind: $left"
}

new_prefix prefix
# The commands the NSIS installer runs to secure the settings folder, each
# a stand-in (RecordingCommand.cpp) that writes down how it was called.
recorder="$(find "$build" -name kvizomat_recording_command.exe | head -1)"
[ -n "$recorder" ] || { echo "no kvizomat_recording_command.exe in $build" >&2; exit 1; }
recorded="$out/recorded-commands.txt"
for command in icacls takeown; do
  cp "$recorder" "$WINEPREFIX/drive_c/windows/system32/$command.exe"
done
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;icacls.exe,takeown.exe=n"
KVIZOMAT_RECORDED_COMMANDS="$(win_path "$recorded")"
export KVIZOMAT_RECORDED_COMMANDS
# The school's settings folder in the current prefix.
settings_folder() { printf '%s' "$WINEPREFIX/drive_c/ProgramData/kvizomat"; }
# What an installation as an administrator must ask, in this order: the
# folder to the Administrators, its own rights reset, then rights inherited
# from nothing (by SID: Administrators, SYSTEM full control, Users read and
# execute), and the files right in it reset to inherit them, links not
# followed and nothing below walked.
secured_commands='"C:\windows\system32\takeown.exe" /F "C:\ProgramData\kvizomat" /A
"C:\windows\system32\icacls.exe" "C:\ProgramData\kvizomat" /setowner *S-1-5-32-544 /Q
"C:\windows\system32\icacls.exe" "C:\ProgramData\kvizomat" /reset /Q
"C:\windows\system32\icacls.exe" "C:\ProgramData\kvizomat" /inheritance:r /grant:r *S-1-5-32-544:(OI)(CI)F *S-1-5-18:(OI)(CI)F *S-1-5-32-545:(OI)(CI)RX /Q
"C:\windows\system32\icacls.exe" "C:\ProgramData\kvizomat\*" /reset /C /L /Q'
# $1 what was run; the commands recorded since the last check are the ones
# above, and the folder is there.
check_folder_secured() {
  local text
  text="<none>"
  [ ! -f "$recorded" ] || text="$(tr -d '\r' <"$recorded")"
  rm -f "$recorded"
  [ -d "$(settings_folder)" ] || fail "$1: no settings folder $(settings_folder)"
  [ "$text" = "$secured_commands" ] && pass "$1: the settings folder made the administrators' (icacls, takeown)" \
    || fail "$1: the settings folder's commands were:
$text
--- instead of:
$secured_commands"
}
start=$(date +%s.%N)
"$wine" "$installer" /S >"$out/install.log" 2>&1
wineserver -w
echo "installed in $(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }') s"
inst="$WINEPREFIX/drive_c/Program Files/Kvizomat"
[ -f "$inst/Uninstall.exe" ] || fail "NSIS: no uninstaller"
check_installation "$inst" NSIS
check_folder_secured "NSIS without settings"
nsis_files="$(files_under "$inst" | grep -v '^Uninstall\.exe$')"

# --- 3. an attempt in the installed program ------------------------------------------
# A window found by its title may not have painted yet: screenshots wait a
# moment (only the pictures do; every check waits on the windows themselves).
shot() { sleep 0.5; import -window root "$out/$1.png" 2>/dev/null || true; }
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
# Waits (up to $2 s, 30 unless given) for a visible window whose title
# matches $1; prints its id.
wait_window() {
  local id=""
  for _ in $(seq "$(( ${2:-30} * 10 ))"); do
    id="$(window_named "$1")"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Ends a program the checks gave up on (a failure is already counted).
stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }
# Waits up to 30 s for program $1 to end and sets $ended to its exit
# status; one that does not end is ended and gives "no end within 30 s".
# (Not in a $(...): only this shell can wait for its child.)
ended=""
wait_ended() {
  ended=0
  for _ in $(seq 300); do
    if ! kill -0 "$1" 2>/dev/null; then
      wait "$1" || ended=$?
      return 0
    fi
    sleep 0.1
  done
  stop "$1"
  ended="no end within 30 s"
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
  start_program "$inst/bin" "$lang" "$tag" || { fail "$tag: no window"; stop "$program_pid"; return 0; }
  type_sheet
  shot "$tag-sheet"
  open_save_dialog || { shot "$tag-no-dialog"; fail "$tag: no save dialog"; stop "$program_pid"; return 0; }
  shot "$tag-save-dialog"
  xdotool key Return
  dismiss_message "$tag-refusal" || fail "$tag: no refusal of the existing name"
  [ "$(cat "$proposed")" = "not a report" ] && pass "$tag: the existing file is untouched" \
    || fail "$tag: the existing file changed"
  open_save_dialog || { fail "$tag: no save dialog the second time"; stop "$program_pid"; return 0; }
  xdotool key ctrl+a
  xdotool type --delay 30 "porocilo-$tag.pdf"
  xdotool key Return
  wait_ended "$program_pid"
  [ "$ended" = 0 ] || fail "$tag: the program ended with $ended"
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

# --- 4. the class overview on a class of real reports ------------------------------------
# Nine reports as a class leaves them (tests/support/ClassFolder.h: Slovenian
# names, some in a subfolder 5.b, written under three regional settings),
# made by the Windows build's own report writer.
class_dir="$WINEPREFIX/drive_c/razred"
make_class="$(find "$build" -name kvizomat_make_class.exe | head -1)"
WINEPATH="$(printf '%s' "$dll_dirs" | sed -E 's#(^|;)/#\1Z:/#g')" LANG=sl_SI.UTF-8 LC_ALL=sl_SI.UTF-8 \
  "$wine" "$make_class" 'C:\razred' 9 >"$out/make-class.log" 2>&1 || fail "overview: the class folder was not made"
wineserver -w
reports="$(find "$class_dir" -name '*.pdf' | sed 's#.*/##; s#\.pdf$##' | LC_ALL=C sort)"
# --csv: one row per report, named by its file, its class the one at the end
# of the name, a grade from 1 to 5; and the first pupil's row as the report
# maker made it (all answers right).
csv="$out/razred.csv"
code=0
(cd "$out" && LANG=sl_SI.UTF-8 LC_ALL=sl_SI.UTF-8 "$wine" "$inst/bin/kvizomat-pregled.exe" --csv razred.csv 'C:\razred' \
  >"$out/pregled-csv.log" 2>&1) || code=$?
rows="$(tail -n +2 "$csv" 2>/dev/null | tr -d '\r' | cut -d';' -f1 | LC_ALL=C sort)"
bad="$(tail -n +2 "$csv" 2>/dev/null | tr -d '\r' | awk -F';' '{ n = split($1, w, " "); if (w[n] != $11 || $7 !~ /^[1-5]$/) print }')"
if [ "$code" = 0 ] && [ "$(wc -l <<<"$reports")" = 9 ] && [ "$rows" = "$reports" ] && [ -z "$bad" ] \
  && grep -q '^Ana Novak 5\.a;8;0;21,5;21,5;100,00;5;' "$csv"; then
  pass "overview: --csv gives a row for each of the 9 reports"
else
  fail "overview: --csv ended with $code; rows: $(tr '\n' '|' <<<"$rows"); files: $(tr '\n' '|' <<<"$reports"); wrong rows: $bad (see $out/pregled-csv.log, $csv)"
fi
# The window, started from its own folder as the Start menu starts it, on the
# class folder; closed with Alt+F4 once it shows the class (bars in the
# charts under the table, drawn in the highlight colour).
bars() {
  local x y w h
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | sed 's/^/local_/')"
  x=${local_X:-0} y=${local_Y:-0} w=${local_WIDTH:-0} h=${local_HEIGHT:-0}
  import -window root -crop "${w}x$((h * 2 / 5))+${x}+$((y + h * 3 / 5))" +repage "$out/bars.png" 2>/dev/null || { echo 0; return; }
  convert "$out/bars.png" -fuzz 6% -fill black +opaque 'srgb(48,150,250)' -fill white -opaque 'srgb(48,150,250)' \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}
overview_window() {
  local round="$1" window shown=0 pid
  (cd "$inst/bin" && exec env LANG=sl_SI.UTF-8 LC_ALL=sl_SI.UTF-8 "$wine" "$inst/bin/kvizomat-pregled.exe" 'C:\razred' \
    >"$out/pregled-window-$round.log" 2>&1) &
  pid=$!
  # Reading nine reports in the worker takes a few seconds; on a loaded
  # machine Wine starting both processes takes longer still.
  if ! window="$(wait_window 'pregled razreda' 60)"; then
    shot "overview-no-window-$round"; fail "overview: no window ($round)"; stop "$pid"; return 0
  fi
  for _ in $(seq 60); do [ "$(bars "$window")" -gt 2000 ] && { shown=1; break; }; sleep 0.5; done
  shot "overview-window-$round"
  [ "$shown" = 1 ] || fail "overview: the window does not show the class (see $out/overview-window-$round.png)"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key alt+F4
  local start ended=0 code=0
  start=$(date +%s.%N)
  wait_gone 'pregled razreda' || fail "overview: the window does not close"
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || { ended=1; break; }; sleep 0.1; done
  if [ "$ended" = 1 ]; then
    wait "$pid" || code=$?
    [ "$code" = 0 ] && pass "overview: read and showed the class, ended $(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }') s after Alt+F4 ($round)" \
      || fail "overview: the window ended with $code"
  else
    fail "overview: the window closed but kvizomat-pregled.exe did not end within 10 s ($round)"
    stop "$pid"
  fi
}
for round in 1 2 3; do overview_window "$round"; done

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

# --- 6. the school's settings from the NSIS installer ----------------------------------
# The documented example, then a folder with a space and a closing backslash
# (Windows' argument rules would read it as an escaped quote), then a run
# without options over it, then the uninstaller.
school_settings='[grading]
scale=45, 60, 78, 91

[saving]
folder=\\\\streznik\\kvizomat\\{razred}
only_there=true'
spaced_folder='[saving]
folder=D:\\Ucenci 5.a\\'
check_settings() {
  local what="$1" expected="$2" text
  text="$(settings_text 2>/dev/null || echo '<no file>')"
  [ "$text" = "$expected" ] && pass "$what" || fail "$what: the settings file holds:
$text
--- instead of:
$expected"
}
run_batch nsis-settings "\"$(win_path "$installer")\" /S /LESTVICA=45,60,78,91 /MAPA=\\\\streznik\\kvizomat\\{razred} /SAMO_TAM=1" \
  || fail "NSIS with the school's settings ended with an error (see $out/nsis-settings.log)"
check_settings "NSIS: /LESTVICA= /MAPA= /SAMO_TAM= write exactly those settings" "$school_settings"
check_folder_secured "NSIS over an existing settings folder"
run_batch nsis-spaced "\"$(win_path "$installer")\" /S /MAPA=\"D:\\Ucenci 5.a\\\"" \
  || fail "NSIS with a quoted folder ended with an error (see $out/nsis-spaced.log)"
check_settings "NSIS: a quoted folder with a space and a closing backslash, and only it" "$spaced_folder"
run_batch nsis-again "\"$(win_path "$installer")\" /S" || fail "NSIS without options over an installation failed"
check_settings "NSIS: run again without options, the school's file stays" "$spaced_folder"
# A scale the program would refuse (three limits) fails the installation
# and leaves the school's file as it was.
run_batch nsis-refused "\"$(win_path "$installer")\" /S /LESTVICA=45,60,78" \
  && fail "NSIS: a scale of three limits installed without an error"
check_settings "NSIS: a refused scale fails the installation and keeps the school's file" "$spaced_folder"
[ -f "$inst/bin/kvizomat.exe" ] && [ -f "$inst/bin/kvizomat-pregled.exe" ] \
  || fail "NSIS: running the installer again left no program"
# A settings folder that cannot be secured (icacls fails) fails the
# installation before any setting is written.
KVIZOMAT_RECORDED_STATUS=5 run_batch nsis-unsecured "\"$(win_path "$installer")\" /S /LESTVICA=50,60,70,80" \
  && fail "NSIS: a settings folder icacls could not secure installed without an error"
check_settings "NSIS: a folder that cannot be secured fails the installation and keeps the school's file" "$spaced_folder"
rm -f "$recorded"
"$wine" "$inst/Uninstall.exe" /S >"$out/uninstall.log" 2>&1
wineserver -w
check_nothing_left "NSIS uninstaller"
[ -f "$documents/porocilo-sl.pdf" ] && pass "NSIS uninstaller: the pupils' reports stay" \
  || fail "NSIS uninstaller: the pupils' reports in Documents are gone"

# --- 7. the MSI ---------------------------------------------------------------------------
# Windows Installer lists each installed product under the Uninstall key:
# the versions registered as Kvizomat, one a line.
registered() {
  awk '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\/ { section = 1; name = ""; version = ""; next }
       /^\[/ { if (section && name == "Kvizomat") print version; section = 0; next }
       section && /^"DisplayName"=/ { name = $0; sub(/^"DisplayName"="/, "", name); sub(/"$/, "", name) }
       section && /^"DisplayVersion"=/ { version = $0; sub(/^"DisplayVersion"="/, "", version); sub(/"$/, "", version) }
       END { if (section && name == "Kvizomat") print version }' "$WINEPREFIX/system.reg"
}
export WINEDLLOVERRIDES="mscoree,mshtml="
python3 "$(dirname "$0")/msi_tables.py" "$msi" >"$out/msi-tables.log" 2>&1 \
  && pass "MSI tables: GUIDs upper case in braces, one upgrade code, the settings folder's rights" \
  || fail "$(cat "$out/msi-tables.log")"
new_version="$(sed -n 's/.*kvizomat-\(.*\)-win64\.msi$/\1/p' <<<"$msi")"
old_msi="$out/kvizomat-0.9.0-win64.msi"
cmake -DVERSION=0.9.0 -DOUTPUT="$old_msi" -P "$build/windows/msi.cmake" >"$out/old-msi.log" 2>&1 \
  || fail "no older MSI to upgrade over (see $out/old-msi.log)"
new_prefix msi
inst="$WINEPREFIX/drive_c/Program Files/Kvizomat"
msiexec_batch() { local name="$1"; shift; run_batch "$name" "msiexec $* /l*v \"$(win_path "$out/$name-msi.log")\""; }
msiexec_batch msi-install /i "\"$(win_path "$msi")\"" /qn || fail "MSI: msiexec /i /qn failed (see $out/msi-install-msi.log)"
check_installation "$inst" MSI
[ -d "$(settings_folder)" ] && pass "MSI: the settings folder is made without settings" \
  || fail "MSI: no settings folder $(settings_folder)"
[ "$(files_under "$inst")" = "$nsis_files" ] && pass "MSI: the same files as the NSIS installer's" \
  || fail "MSI: files differ from the NSIS installer's: $(diff <(files_under "$inst") <(printf '%s\n' "$nsis_files") | grep '^[<>]' | tr '\n' ' ')"
[ "$(registered)" = "$new_version" ] && pass "MSI: registered for uninstalling as Kvizomat $new_version" \
  || fail "MSI: registered as: $(registered | tr '\n' ' ')"
documents="$(readlink -f "$(find "$WINEPREFIX/drive_c/users" -maxdepth 2 -name Documents | grep -v Public | head -1)")"
attempt sl_SI.UTF-8 msi ,
msiexec_batch msi-remove /x "\"$(win_path "$msi")\"" /qn || fail "MSI: msiexec /x /qn failed"
check_nothing_left "MSI uninstall"
[ -z "$(registered)" ] || fail "MSI uninstall: still registered: $(registered | tr '\n' ' ')"
[ -f "$documents/porocilo-msi.pdf" ] && pass "MSI uninstall: the pupil's report stays" \
  || fail "MSI uninstall: the pupil's report in Documents is gone"
# An older version with the school's properties; this one over it without
# them, as a Group Policy redeploys it.
msiexec_batch msi-old /i "\"$(win_path "$old_msi")\"" /qn LESTVICA=45,60,78,91 'MAPA=\\streznik\kvizomat\{razred}' SAMO_TAM=1 \
  || fail "MSI: the older package with properties failed (see $out/msi-old-msi.log)"
check_settings "MSI: LESTVICA, MAPA and SAMO_TAM write exactly those settings" "$school_settings"
[ "$(registered)" = 0.9.0 ] || fail "MSI: the older package registered as: $(registered | tr '\n' ' ')"
msiexec_batch msi-upgrade /i "\"$(win_path "$msi")\"" /qn || fail "MSI: the upgrade failed (see $out/msi-upgrade-msi.log)"
[ "$(registered)" = "$new_version" ] && pass "MSI: $new_version replaced 0.9.0 (one Kvizomat registered)" \
  || fail "MSI: after the upgrade registered: $(registered | tr '\n' ' ')"
check_settings "MSI: the upgrade without properties keeps the school's file" "$school_settings"
[ -f "$inst/bin/kvizomat.exe" ] || fail "MSI: the upgrade left no program"
msiexec_batch msi-remove-2 /x "\"$(win_path "$msi")\"" /qn || fail "MSI: msiexec /x /qn after the upgrade failed"
check_nothing_left "MSI uninstall after the upgrade"
# A folder with a space and a closing backslash, in quotes.
msiexec_batch msi-spaced /i "\"$(win_path "$msi")\"" /qn 'MAPA="D:\Ucenci 5.a\"' \
  || fail "MSI: a quoted folder failed (see $out/msi-spaced-msi.log)"
check_settings "MSI: a quoted folder with a space and a closing backslash, and only it" "$spaced_folder"
msiexec_batch msi-remove-3 /x "\"$(win_path "$msi")\"" /qn || fail "MSI: the last msiexec /x failed"
check_nothing_left "MSI uninstall with a folder set"
# A scale the program would refuse fails the whole installation.
msiexec_batch msi-refused /i "\"$(win_path "$msi")\"" /qn LESTVICA=45,60,78 \
  && fail "MSI: a scale of three limits installed without an error"
[ -z "$(registered)" ] || fail "MSI: a refused scale left Kvizomat registered"
check_nothing_left "MSI with a refused scale"
# The school's drop folder in use, given as Group Policy gives properties:
# in the package's Property table (a copy made with msibuild). The program
# opens its save dialog in the class folder it makes from the pupil's name,
# and the report lands there.
school_msi="$out/kvizomat-sola.msi"
cp "$msi" "$school_msi"
msibuild "$school_msi" -q "INSERT INTO Property (Property, Value) VALUES ('LESTVICA', '45,60,78,91')" \
  -q "INSERT INTO Property (Property, Value) VALUES ('MAPA', 'C:\oddaja\{razred}')" \
  || fail "MSI: msibuild could not put the properties into a copy of the package"
mkdir -p "$WINEPREFIX/drive_c/oddaja"
msiexec_batch msi-drop /i "\"$(win_path "$school_msi")\"" /qn \
  || fail "MSI: the package with the school's properties failed (see $out/msi-drop-msi.log)"
check_settings "MSI: properties in the package's Property table write the settings" '[grading]
scale=45, 60, 78, 91

[saving]
folder=C:\\oddaja\\{razred}'
dropped="$WINEPREFIX/drive_c/oddaja/5.a/Ana Novak 5.a.pdf"
if start_program "$inst/bin" sl_SI.UTF-8 drop; then
  type_sheet
  if open_save_dialog; then
    shot drop-save-dialog
    xdotool key Return
    wait_ended "$program_pid"
    if [ "$ended" = 0 ] && [ -f "$dropped" ]; then
      pdftotext -layout "$dropped" - | tr -s ' ' >"$out/report-drop.txt"
      pdftoppm -png -r 60 "$dropped" "$out/report-drop"
      grep -q "Ana Novak 5.a" "$out/report-drop.txt" \
        && pass "school settings: a typed attempt saved into the class folder of the drop folder (C:\\oddaja\\5.a)" \
        || fail "school settings: the report in the drop folder does not name the pupil"
      # Graded by the school's scale, which its scale line names.
      scale_line="$(grep '^Kriterij ocenjevanja:' "$out/report-drop.txt" || true)"
      grep -Eq '^Kriterij ocenjevanja: Zadostno\(2\) od [0-9,]+ t \(45 %\); Dobro\(3\) od [0-9,]+ t \(60 %\); Pravdobro\(4\) od [0-9,]+ t \(78 %\); Odlicno\(5\) od [0-9,]+ t \(91 %\)\.' <<<"$scale_line" \
        && pass "school settings: the report carries the school's scale 45/60/78/91 %" \
        || fail "school settings: the report's scale line is not the school's: $scale_line"
    else
      fail "school settings: no report in the drop folder (program ended with $ended; $(find "$WINEPREFIX/drive_c/oddaja" | tr '\n' ' '))"
    fi
  else
    shot drop-no-dialog; fail "school settings: no save dialog"; stop "$program_pid"
  fi
else
  fail "school settings: no window"; stop "$program_pid"
fi
msiexec_batch msi-remove-4 /x "\"$(win_path "$school_msi")\"" /qn || fail "MSI: the drop folder's msiexec /x failed"
[ -f "$dropped" ] && pass "MSI uninstall: the report in the drop folder stays" \
  || fail "MSI uninstall: the report in the drop folder is gone"

echo "screenshots and logs: $out"
[ "$failures" = 0 ] || { echo "$failures Windows check(s) failed" >&2; exit 1; }
echo "all Windows checks passed"
