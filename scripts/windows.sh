#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kvizomat for 64-bit Windows on Debian 12 from Debian packages and
# Debian source packages only, and prints where the installers are:
#
#   scripts/windows.sh           build build/windows/kvizomat-<version>-win64.exe and .msi
#   scripts/windows.sh --test    the same, then the Windows tests under Wine
#   scripts/windows.sh --libs    only the libraries (Qt, libpng, libharu, GoogleTest,
#                                freetype, poppler; see below)
#   scripts/windows.sh --cached  exit 0 when every library is in the cache (changes nothing)
#   scripts/windows.sh --cache-folders
#                                print each library's cache folder, built or not (adds
#                                the deb-src entry and the cross compiler when they are
#                                missing, builds nothing)
#
# Qt (trimmed to what the programs use), libpng, libharu, GoogleTest,
# freetype and poppler are built once into a cache outside the tree, one
# folder per source version and flags:
#   ${KVIZOMAT_WINDOWS_CACHE:-~/.cache/kvizomat/windows}/<name>-<version>-<hash>
# and reused afterwards. The first run takes about an hour of two cores,
# nearly all of it Qt; it runs once per machine. The builds run at the
# lowest priority so that the machine stays usable.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

mode=build
case "${1:-}" in
  "") ;;
  --test) mode=test ;;
  --libs) mode=libs ;;
  --cached) mode=cached ;;
  --cache-folders) mode=folders ;;
  -h|--help) sed -n '3,/^set -euo/{/^set -euo/!p}' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "unknown option: $1 (try --help)" >&2; exit 2 ;;
esac

triplet=x86_64-w64-mingw32
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
cache="${KVIZOMAT_WINDOWS_CACHE:-$HOME/.cache/kvizomat/windows}"
jobs="$(nproc)"
low=(nice -n 19 ionice -c 3)

log() { printf '[windows] %s\n' "$*"; }

# --- tools ------------------------------------------------------------------
tools=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
  nsis wixl msitools ninja-build cmake dpkg-dev
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  wine wine64 xvfb xauth xdotool x11-utils imagemagick poppler-utils fonts-wine fonts-liberation
)
# shellcheck source=apt.sh
. "$root/scripts/apt.sh"
install_tools() { apt_install "${tools[@]}"; }

# Debian source packages: apt-get source needs a deb-src entry for the release
# the machine runs.
ensure_deb_src() {
  if apt-get source --print-uris qt6-base >/dev/null 2>&1; then return; fi
  local list="${KVIZOMAT_DEB_SRC_LIST:-/etc/apt/sources.list.d/kvizomat-debian-src.sources}"
  log "adding the Debian source archive ($list)"
  "${apt_sudo[@]}" tee "$list" >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt_get update -qq
}

# Unpacks Debian source package $1 under $2 (Debian's patches applied) and
# prints the folder it made.
fetch_source() {
  local package="$1" into="$2"
  ensure_deb_src
  mkdir -p "$into"
  (cd "$into" && apt-get source -qq "$package" >/dev/null 2>&1) || true
  # The archive may lack a package's Debian part (libharu's, for one); its
  # original tarball then stands alone.
  if [ -z "$(find "$into" -mindepth 1 -maxdepth 1 -type d)" ]; then
    local orig
    orig="$(find "$into" -maxdepth 1 -name '*.orig.tar.*' | head -1)"
    [ -n "$orig" ] || { echo "no source for $package" >&2; exit 1; }
    mkdir -p "$into/orig" && tar -xf "$orig" -C "$into/orig"
    find "$into/orig" -mindepth 1 -maxdepth 1 -type d | head -1
    return
  fi
  find "$into" -mindepth 1 -maxdepth 1 -type d | head -1
}

source_version() {
  apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1
}

# Cache folder for $1 built from source version $2 with the flags in $3 and
# the cross compiler's version ($compiler_id, read once it is installed).
compiler_id=""
cache_dir() {
  local hash
  hash="$(printf '%s\n' "$3" "$compiler_id" | sha256sum | cut -c1-12)"
  printf '%s/%s-%s-%s' "$cache" "$1" "${2//[^A-Za-z0-9.+]/_}" "$hash"
}

# Runs "$@" with its output in $log_file; on failure shows the end of it.
run_logged() {
  local log_file="$1"; shift
  if ! "$@" >"$log_file" 2>&1; then
    tail -40 "$log_file" >&2
    echo "failed; the whole log is $log_file" >&2
    exit 1
  fi
}

# Builds and installs the configured $1/build into $2, notes how long it took
# since $3 (seconds) and marks the prefix complete.
build_and_install() {
  local work="$1" prefix="$2" start="$3"
  run_logged "$work/build.log" "${low[@]}" cmake --build "$work/build" --parallel "$jobs"
  run_logged "$work/install.log" cmake --install "$work/build"
  echo "$((SECONDS - start))" >"$prefix/.build-seconds"
  touch "$prefix/.complete"
  rm -rf "$work"
}

# --- Qt -----------------------------------------------------------------------
# Debian's own Qt (the same 6.4.2) is the host Qt: moc, rcc and uic come from it.
qt_flags=(
  -release -shared -xplatform win32-g++ -nomake examples -nomake tests
  -no-pkg-config -no-dbus -no-icu -no-opengl -no-zstd
  -qt-zlib -qt-libpng -qt-freetype -qt-harfbuzz -qt-pcre -no-libjpeg
  -no-feature-sql -no-feature-network -no-feature-xml
  -no-feature-vulkan -no-feature-tabletevent -no-feature-direct2d1_1
  -feature-concurrent -feature-printsupport
)
# Every version is read from the source archive, so its deb-src entry must
# be there first: read before it, the version is empty, and a fresh machine's
# first run builds into a folder that no later run looks for.
# The same holds for the compiler's version: read before the compiler is
# installed, it is empty.
case "$mode" in
  cached) ;;  # changes nothing: without the entry or the compiler nothing can be in the cache
  folders) apt_install "g++-mingw-w64-x86-64-posix"; ensure_deb_src ;;
  *) install_tools; ensure_deb_src ;;
esac
compiler_id="$($triplet-g++-posix -dumpfullversion 2>/dev/null || true)"
if [ -z "$compiler_id" ]; then
  [ "$mode" = cached ] && exit 1
  echo "no MinGW-w64 compiler ($triplet-g++-posix)" >&2
  exit 1
fi
qt_version="$(source_version qt6-base 2>/dev/null || true)"
if [ -z "$qt_version" ]; then
  [ "$mode" = cached ] && exit 1
  echo "the Debian source archive lists no qt6-base (is deb.debian.org reachable?)" >&2
  exit 1
fi
qt_prefix="$(cache_dir qt "$qt_version" "${qt_flags[*]}")"
[ "$mode" = cached ] || mkdir -p "$cache"
build_qt() {
  [ -f "$qt_prefix/.complete" ] && return
  # One build at a time: a second run waits for the first one's Qt.
  local lock
  exec {lock}>"$qt_prefix.lock"
  if ! flock -n "$lock"; then
    log "waiting for the Qt build another run started"
    flock "$lock"
  fi
  [ -f "$qt_prefix/.complete" ] && return
  local work="$qt_prefix.work" start=$SECONDS
  # An interrupted build goes on where it stopped.
  if [ -f "$work/configured" ]; then
    log "continuing the Qt $qt_version build in $work"
  else
    log "building Qt $qt_version for Windows into $qt_prefix (about an hour of two cores; once per machine)"
    rm -rf "$work" "$qt_prefix"
    mkdir -p "$work/build"
    local src
    src="$(fetch_source qt6-base "$work/src")"
    (cd "$work/build" && run_logged "$work/configure.log" "${low[@]}" "$src/configure" \
      -prefix "$qt_prefix" "${qt_flags[@]}" -qt-host-path /usr \
      -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
    touch "$work/configured"
  fi
  build_and_install "$work" "$qt_prefix" "$start"
}

# --- libpng, libharu, GoogleTest ------------------------------------------------
# Each is a CMake project built with the same toolchain into its own prefix.
# $1 cache name, $2 Debian source package, $3... CMake options.
# --cached and --cache-folders go through the same steps without building.
deps_prefix=""
missing_libraries=()
build_cmake_package() {
  local name="$1" package="$2"; shift 2
  local version prefix
  version="$(source_version "$package" 2>/dev/null || true)"
  prefix="$(cache_dir "$name" "$version" "$*")"
  if [ "$mode" = folders ]; then
    printf '%s %s\n' "$name" "$prefix"
  elif [ "$mode" = cached ]; then
    [ -n "$version" ] && [ -f "$prefix/.complete" ] || missing_libraries+=("$name")
  elif [ ! -f "$prefix/.complete" ]; then
    log "building $package $version for Windows into $prefix"
    local work="$prefix.work" src start=$SECONDS
    rm -rf "$work" "$prefix"
    src="$(fetch_source "$package" "$work/src")"
    run_logged "$work/configure.log" "${low[@]}" cmake -S "$src" -B "$work/build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$deps_prefix" "$@"
    build_and_install "$work" "$prefix" "$start"
  fi
  deps_prefix="${deps_prefix:+$deps_prefix;}$prefix"
  eval "${name}_prefix=\$prefix"
}

build_libraries() {
  build_cmake_package png libpng1.6 -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON
  build_cmake_package hpdf libharu -DLIBHPDF_SHARED=ON -DLIBHPDF_STATIC=OFF -DLIBHPDF_EXAMPLES=OFF \
    -DPNG_PNG_INCLUDE_DIR="$png_prefix/include" -DPNG_LIBRARY="$png_prefix/lib/libpng16.dll.a"
  build_cmake_package gtest googletest -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
}

# --- freetype and poppler, for the class overview ----------------------------------
# The reader's PDF text comes from poppler's Qt 6 front end (its C++ one needs
# iconv, which Debian has not built for MinGW): poppler's core and that front
# end only, no other front ends, utilities, optional decoders or signing, and
# fonts from Windows itself. poppler needs the cached Qt, so it comes after it.
build_overview_libraries() {
  build_cmake_package freetype freetype -DBUILD_SHARED_LIBS=ON -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build_cmake_package poppler poppler -DCMAKE_FIND_ROOT_PATH="$qt_prefix;$deps_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DENABLE_QT6=ON -DENABLE_QT5=OFF -DENABLE_CPP=OFF -DENABLE_GLIB=OFF -DENABLE_GOBJECT_INTROSPECTION=OFF \
    -DENABLE_UTILS=OFF -DENABLE_BOOST=OFF -DENABLE_LIBCURL=OFF -DENABLE_NSS3=OFF -DENABLE_GPGME=OFF \
    -DENABLE_CMS=none -DENABLE_LIBOPENJPEG=none -DENABLE_DCTDECODER=none -DENABLE_LIBPNG=OFF -DENABLE_LIBTIFF=OFF \
    -DENABLE_ZLIB=OFF -DENABLE_ZLIB_UNCOMPRESS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Cairo=ON -DFONT_CONFIGURATION=win32 \
    -DENABLE_UNSTABLE_API_ABI_HEADERS=OFF -DBUILD_GTK_TESTS=OFF -DBUILD_QT5_TESTS=OFF -DBUILD_QT6_TESTS=OFF \
    -DBUILD_CPP_TESTS=OFF -DBUILD_MANUAL_TESTS=OFF -DRUN_GPERF_IF_PRESENT=OFF
}

if [ "$mode" = folders ] || [ "$mode" = cached ]; then
  [ "$mode" = folders ] && printf 'qt %s\n' "$qt_prefix"
  [ "$mode" = cached ] && [ ! -f "$qt_prefix/.complete" ] && missing_libraries+=(qt)
  build_libraries
  build_overview_libraries
  [ "$mode" = folders ] && exit 0
  [ ${#missing_libraries[@]} -eq 0 ] || { echo "not in the cache: ${missing_libraries[*]}" >&2; exit 1; }
  exit 0
fi

# Qt builds beside the small libraries.
build_qt &
qt_job=$!
build_libraries
wait "$qt_job"
build_overview_libraries
# Qt's Slovenian catalogue is a data file of Debian's own Qt; the tests run
# against the cached Qt and look for it there.
mkdir -p "$qt_prefix/translations"
cp -u /usr/share/qt6/translations/qt_sl.qm "$qt_prefix/translations/"
if [ "$mode" = libs ]; then
  log "libraries ready in $cache"
  exit 0
fi

# --- the program and its installer ----------------------------------------------
gcc_runtime="$(dirname "$($triplet-g++-posix -print-libgcc-file-name)")"
dll_dirs="$qt_prefix/bin;$png_prefix/bin;$hpdf_prefix/bin;$hpdf_prefix/lib;$gcc_runtime;/usr/$triplet/lib"
dll_dirs="$dll_dirs;$freetype_prefix/bin;$poppler_prefix/bin"
build="$root/build/windows"
tests=OFF
[ "$mode" = test ] && tests=ON
start=$SECONDS
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$qt_prefix;$deps_prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)" \
  -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/lib/wine/wine64 \
  -DKVIZOMAT_WERROR=ON -DKVIZOMAT_OVERVIEW=ON -DKVIZOMAT_TESTS="$tests" -DKVIZOMAT_BENCH="$tests" \
  -DKVIZOMAT_DLL_DIRS="$dll_dirs" >"$build.configure.log" 2>&1 \
  || { tail -30 "$build.configure.log" >&2; exit 1; }
run_logged "$build.build.log" "${low[@]}" cmake --build "$build" --parallel "$jobs"
rm -f "$build"/kvizomat-*-win64.exe "$build"/kvizomat-*-win64.msi
(cd "$build" && cpack -G NSIS >"$build/cpack.log" 2>&1) || { tail -30 "$build/cpack.log" >&2; exit 1; }
installer="$(ls "$build"/kvizomat-*-win64.exe)"
# The MSI, from the same install rules.
run_logged "$build.msi.log" cmake --build "$build" --target msi
msi="$(ls "$build"/kvizomat-*-win64.msi)"
log "built in $((SECONDS - start)) s (libraries from $cache)"
if [ "$mode" = build ]; then
  printf '%s\n' "$installer" "$msi"
  exit 0
fi

# --- tests under Wine ------------------------------------------------------------
# On a private X server of the size the screenshots are judged at.
KVIZOMAT_WINDOWS_XVFB=1 python3 "$root/scripts/xvfb.py" --screen 1280x800x24 -- \
  bash "$root/tests/windows/run.sh" "$build" "$installer" "$msi" "$dll_dirs"
printf '%s\n' "$installer" "$msi"
