#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs scripts/spdx-headers.sh on a copy of the tracked files with every
# identifier line taken out, and checks that it adds exactly one line to each
# file that counts, keeps #! lines and XML declarations first, leaves files
# that still work (the form, the desktop entry, the manual pages), and changes
# nothing when run again.
#   check-spdx-script.sh <source folder> <scratch folder>
set -euo pipefail
source_dir=$1
copy=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$copy"
mkdir -p "$copy"
(cd "$source_dir" && git ls-files -z | xargs -0 cp --parents -t "$copy")
cd "$copy"
# Start from no identifiers at all, whatever the repository holds today.
git init -q
git add -A
git ls-files -z -- . ':!fuzz/corpus' ':!*.png' ':!*.pdf' | xargs -0 sed -i '1,5{/SPDX-License-Identifier/d}'
git add -A
git -c user.name=t -c user.email=t@t commit -qm before

# #! lines and XML declarations, which must stay first.
declare -A first_lines
while IFS= read -r -d '' f; do
  IFS= read -r first <"$f" || true
  case "$first" in '#!'*|'<?xml'*) first_lines[$f]=$first ;; esac
done < <(git ls-files -z -- . ':!fuzz/corpus' ':!*.png' ':!*.pdf')

bash scripts/spdx-headers.sh >/dev/null
bash scripts/spdx-headers.sh --check || fail "the check still finds files without an identifier"

# One added line per changed file, nothing removed, seeds and pictures untouched.
git diff --numstat | awk '$1 != 1 || $2 != 0 { print; bad = 1 } END { exit bad }' \
  || fail "a file lost lines or got more than one"
[ -z "$(git diff --name-only -- fuzz/corpus '*.png' '*.pdf' packaging/changelog packaging/copyright)" ] \
  || fail "an exempt file was changed"
for f in "${!first_lines[@]}"; do
  IFS= read -r now <"$f" || true
  [ "$now" = "${first_lines[$f]}" ] || fail "$f: its first line moved"
done
# (No `| grep -q` here: under pipefail, grep leaving early fails the pipe.)
[ -n "$(git diff --name-only -- src/app/main.cpp)" ] || fail "a C++ source was not given a line"
head -n 1 src/app/main.cpp | grep -qx '// SPDX-License-Identifier: GPL-3.0-or-later' \
  || fail "main.cpp: wrong line"
head -n 2 data/io.github.kvizomat.Kvizomat.metainfo.xml \
  | grep -qx '<!-- SPDX-License-Identifier: CC0-1.0 -->' || fail "metainfo: wrong licence"

# The files still do their job.
desktop-file-validate data/*.desktop || fail "a desktop entry no longer validates"
for ui in $(git ls-files '*.ui'); do
  /usr/lib/qt6/libexec/uic "$ui" >/dev/null || fail "uic refuses $ui"
done
for page in $(git ls-files 'man/*.1'); do
  out="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
  [ -z "$out" ] || fail "$page: $out"
done

git add -A
git -c user.name=t -c user.email=t@t commit -qm after
bash scripts/spdx-headers.sh >/dev/null
[ -z "$(git status --porcelain)" ] || fail "a second run changed files"
echo "spdx-headers.sh ok"
