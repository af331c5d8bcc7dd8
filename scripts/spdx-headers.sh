#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts an SPDX-License-Identifier line near the top of every tracked source,
# script and build file that lacks one, in the file's own comment syntax
# (after a #! line or an <?xml ?> declaration). Running it again changes
# nothing. With --check it changes nothing and lists the files without one,
# failing if there are any.
#
#   scripts/spdx-headers.sh [--check] [folder]     (default: this repository)
#
# Which files count is decided here, by path, for both modes:
#   C++ sources and headers, CMake files, shell and Python scripts, .ci/run,
#   the manual pages, desktop entries, Qt's XML files (.ui, .qrc, .ts), the
#   icon (.svg), the sanitizer suppressions, .clang-format and
#   .git-blame-ignore-revs carry GPL-3.0-or-later; the
#   AppStream metadata carries CC0-1.0, its metadata licence.
#   Exempt: fuzz seed inputs and test data (PDF, CSV, JSON: a line would change
#   what they hold), pictures, Markdown documents, LICENSE, .gitignore, and the
#   Debian copyright file and changelog, whose formats fix their first lines
#   (the copyright file states every file's licence itself).
# A tracked file that matches no rule is an error, so that a new kind of file
# gets a decision rather than slipping through.
set -euo pipefail

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
root="${1:-$(dirname "$0")/..}"
cd "$root"

# Sets rule to "<style> <licence>" for a path, "exempt", or nothing when no
# rule fits. (A variable, not output: no subshell for each of hundreds of files.)
rule_for() {
  rule=
  case "$1" in
    fuzz/corpus/*|tests/overview/lists/*|*.png|*.pdf|*.csv|*.json|*.md|LICENSE|.gitignore|packaging/copyright|packaging/changelog)
      rule=exempt ;;
    *.metainfo.xml) rule="xml CC0-1.0" ;;
    *.cpp|*.h|*.h.in) rule="slashes GPL-3.0-or-later" ;;
    CMakeLists.txt|*/CMakeLists.txt|*.cmake|*.sh|*.py|.ci/run|*.desktop|*.supp|*.conf.example|.clang-format|.git-blame-ignore-revs)
      rule="hash GPL-3.0-or-later" ;;
    *.1) rule="roff GPL-3.0-or-later" ;;
    *.ui|*.svg|*.xml|*.qrc|*.ts) rule="xml GPL-3.0-or-later" ;;
  esac
}

comment_line() {
  local style=$1 licence=$2 tag="SPDX-License-Identifier: $2"
  case "$style" in
    slashes) echo "// $tag" ;;
    hash) echo "# $tag" ;;
    roff) echo ".\\\" $tag" ;;
    xml) echo "<!-- $tag -->" ;;
  esac
}

# The identifier counts only near the top: within the first five lines.
has_identifier() {
  local n=0 line
  while [ "$n" -lt 5 ] && IFS= read -r line; do
    [[ "$line" == *"SPDX-License-Identifier: $2"* ]] && return 0
    n=$((n + 1))
  done <"$1"
  return 1
}

insert() {
  local file=$1 line=$2 first
  first="$(head -n 1 -- "$file")"
  local tmp
  tmp="$(mktemp "$file.XXXXXX")"
  if [[ "$first" == '#!'* || "$first" == '<?xml'* ]]; then
    { printf '%s\n' "$first"; printf '%s\n' "$line"; tail -n +2 -- "$file"; } >"$tmp"
  else
    { printf '%s\n' "$line"; cat -- "$file"; } >"$tmp"
  fi
  chmod --reference="$file" "$tmp"
  mv -- "$tmp" "$file"
}

missing=0
unknown=0
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  rule_for "$file"
  if [ -z "$rule" ]; then
    echo "no rule for $file: add one to scripts/spdx-headers.sh" >&2
    unknown=1
    continue
  fi
  [ "$rule" = exempt ] && continue
  read -r style licence <<<"$rule"
  has_identifier "$file" "$licence" && continue
  if [ "$check" = 1 ]; then
    echo "no SPDX-License-Identifier: $licence near the top of $file"
    missing=1
  else
    insert "$file" "$(comment_line "$style" "$licence")"
    echo "added to $file"
  fi
done < <(git ls-files -z)

[ "$unknown" = 0 ] && [ "$missing" = 0 ]
