#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/windows.sh's cache key and its waiting for the package manager,
# tried without building anything: apt-get, apt-cache and the cross compiler
# are stand-ins that act as on a fresh Debian 12 machine, whose source
# archive knows no package until the deb-src entry exists and the lists have
# been updated.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

stubs="$work/bin"
mkdir -p "$stubs"
export KVIZOMAT_DEB_SRC_LIST="$work/debian-src.sources"
export KVIZOMAT_WINDOWS_CACHE="$work/cache"
export STUB_STATE="$work/state"
mkdir -p "$STUB_STATE"
cat >"$stubs/apt-cache" <<'STUB'
#!/usr/bin/env bash
# Source versions are known once the entry exists and the lists were updated.
[ "$1" = showsrc ] || exit 1
[ -f "$KVIZOMAT_DEB_SRC_LIST" ] && [ -f "$STUB_STATE/updated" ] || exit 0
echo "Package: $2"
echo "Version: 6.4.2+dfsg-10"
STUB
cat >"$stubs/apt-get" <<'STUB'
#!/usr/bin/env bash
# The lists' lock is held for the first $STUB_LOCKED updates.
args=" $* "
case "$args" in
  *" update "*)
    n=$(($(cat "$STUB_STATE/updates" 2>/dev/null || echo 0) + 1))
    echo "$n" >"$STUB_STATE/updates"
    if [ "$n" -le "${STUB_LOCKED:-0}" ]; then
      echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
      echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
      exit 100
    fi
    touch "$STUB_STATE/updated" ;;
  *" source "*)
    [ -f "$KVIZOMAT_DEB_SRC_LIST" ] && [ -f "$STUB_STATE/updated" ] ;;
  *" install "*)
    # Installs every package named, the cross compiler among them.
    touch "$STUB_STATE/installed" ;;
  *) exit 1 ;;
esac
STUB
cat >"$stubs/dpkg-query" <<'STUB'
#!/usr/bin/env bash
# Nothing is installed until apt-get installed it.
[ -f "$STUB_STATE/installed" ] && printf 'install ok installed'
STUB
# The cross compiler, missing (as if not on the PATH) until it is installed.
cat >"$stubs/x86_64-w64-mingw32-g++-posix" <<'STUB'
#!/bin/sh
[ -f "$STUB_STATE/installed" ] || exit 127
echo 12-posix
STUB
printf '#!/bin/sh\nexec "$@"\n' >"$stubs/sudo"
chmod +x "$stubs"/*
export PATH="$stubs:$PATH"

# A fresh machine: nothing is cached, not even the cross compiler is there.
bash "$root/scripts/windows.sh" --cached 2>/dev/null && fail "--cached on a fresh machine says the libraries are there"
# Its first build installs the tools and starts Qt (the source fetch, a
# stand-in, fails at once): the folder it names is where later runs look.
built="$(bash "$root/scripts/windows.sh" --libs 2>&1 | sed -n 's/^\[windows\] building Qt .* into \([^ ]*\) .*/\1/p')"
[ -n "$built" ] || fail "the first build names no folder for Qt"
rm -f "$KVIZOMAT_DEB_SRC_LIST" "$STUB_STATE"/updates "$STUB_STATE"/updated
# Its own progress lines begin with "[windows]"; the folders are the rest.
folders() { bash "$root/scripts/windows.sh" --cache-folders "$@" | grep -v '^\[windows\]'; }
first="$(folders 2>"$work/first.err")" || fail "first --cache-folders: $(cat "$work/first.err")"
[ -f "$KVIZOMAT_DEB_SRC_LIST" ] || fail "the first run did not add the deb-src entry"
second="$(folders 2>&1)" || fail "second --cache-folders: $second"
[ "$first" = "$second" ] || fail "the first and the second run disagree on the cache folders:
$first
---
$second"
for lib in qt png hpdf gtest freetype poppler; do
  grep -q "^$lib " <<<"$first" || fail "--cache-folders names no folder for $lib"
done
grep -E -- '^[a-z]+ .*/[a-z]+--' <<<"$first" && fail "a cache folder without a version"
grep -q "^qt .*/qt-6.4.2+dfsg_10-" <<<"$first" || fail "Qt's folder is not named by its source version: $first"
[ "$(sed -n 's/^qt //p' <<<"$first")" = "$built" ] || fail "the first build's Qt went into $built, later runs look in: $first"

# --cached wants every library, not only Qt.
while read -r _ folder; do mkdir -p "$folder" && touch "$folder/.complete"; done <<<"$first"
bash "$root/scripts/windows.sh" --cached || fail "--cached with every library built says no"
poppler="$(sed -n 's/^poppler //p' <<<"$first")"
rm "$poppler/.complete"
out="$(bash "$root/scripts/windows.sh" --cached 2>&1)" && fail "--cached without poppler says yes"
grep -q "poppler" <<<"$out" || fail "--cached does not name what is missing: $out"

# The package manager busy with another install: wait, say so, go on.
rm -f "$KVIZOMAT_DEB_SRC_LIST" "$STUB_STATE"/*
out="$(STUB_LOCKED=2 KVIZOMAT_APT_LOCK_SECONDS=30 bash "$root/scripts/windows.sh" --cache-folders 2>&1)" \
  || fail "a lock held for two tries stopped the run: $out"
grep -q "waiting for the package manager" <<<"$out" || fail "the wait for the lock is not said: $out"
[ "$(sed -n 's/^qt //p' <<<"$out")" = "$(sed -n 's/^qt //p' <<<"$first")" ] || fail "after the wait, Qt's folder differs: $out"
# ... and a lock that stays held ends the run with a word of why.
rm -f "$KVIZOMAT_DEB_SRC_LIST" "$STUB_STATE"/*
out="$(STUB_LOCKED=1000 KVIZOMAT_APT_LOCK_SECONDS=3 bash "$root/scripts/windows.sh" --cache-folders 2>&1)" \
  && fail "a lock that is never released let the run go on"
grep -q "another install is still running" <<<"$out" || fail "a lock that stays held is not named: $out"

[ "$failures" -eq 0 ] && echo "windows.sh: cache folders and the package manager's lock: ok"
exit $((failures > 0))
