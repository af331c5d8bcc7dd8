# SPDX-License-Identifier: GPL-3.0-or-later
# Installing Debian packages, shared by the scripts that install what they
# need (sourced, not run). When another install holds the package manager's
# lock, these wait for it (up to ten minutes, saying so) instead of stopping
# with apt's bare exit code 100.

apt_sudo=()
if [ "$(id -u)" -ne 0 ]; then apt_sudo=(sudo); fi
apt_lock_seconds="${KVIZOMAT_APT_LOCK_SECONDS:-600}"

# apt-get "$@", waiting for the lock. dpkg's own lock is waited for by
# apt-get itself (DPkg::Lock::Timeout); the package lists' lock, which
# "apt-get update" takes, is not, so a refused update is tried again.
apt_get() {
  local waited=0 out status
  while :; do
    out="$("${apt_sudo[@]}" apt-get -o DPkg::Lock::Timeout="$apt_lock_seconds" "$@" 2>&1)" && status=0 || status=$?
    if [ "$status" -ne 0 ] && grep -q "Could not get lock" <<<"$out" && [ "$waited" -lt "$apt_lock_seconds" ]; then
      [ "$waited" -eq 0 ] && echo "waiting for the package manager: another install is running ($(grep -m1 'Could not get lock' <<<"$out" | sed 's/^E: //'))" >&2
      sleep 2
      waited=$((waited + 2))
      continue
    fi
    if [ "$status" -ne 0 ]; then
      printf '%s\n' "$out" >&2
      if grep -q "Could not get lock" <<<"$out"; then
        echo "the package manager stayed locked for ${apt_lock_seconds} s: another install is still running; try again when it has ended" >&2
      else
        echo "apt-get $* failed (exit $status)" >&2
      fi
    fi
    return "$status"
  done
}

# Prints the packages of "$@" that are not installed.
apt_missing() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || printf '%s\n' "$p"
  done
}

# Installs whichever of "$@" is missing; quiet when nothing is.
apt_install() {
  local missing
  mapfile -t missing < <(apt_missing "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  apt_get update -qq
  DEBIAN_FRONTEND=noninteractive apt_get install -y -qq "${missing[@]}" >/dev/null
}
