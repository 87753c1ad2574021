#!/usr/bin/env bash
# scripts/setup.sh installs the Debian packages that are missing, and only
# those: a package dpkg does not know, and one it knows but that is not
# installed (removed, its configuration kept), while the installed ones are
# left alone and a machine that has them all installs nothing. dpkg-query and
# apt-get are stand-ins here that answer from the case and write down what
# they were asked.
# Usage: setup_packages_test.sh (from ctest, natively).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d /tmp/tavrin-setup-check.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
# Answers as dpkg-query -W -f=FORMAT does (its package, status and
# want-flag-status fields) for the packages asked about: nothing for those in
# $UNKNOWN, removed with their configuration kept for those in $REMOVED.
cat >"$scratch/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
format=${2#-f=}
for package in "${@:3}"; do
  if [[ " $UNKNOWN " == *" $package "* ]]; then continue; fi
  state=installed status="install ok installed"
  if [[ " $REMOVED " == *" $package "* ]]; then
    state=config-files status="deinstall ok config-files"
  fi
  line=${format//'${Package}'/$package}
  line=${line//'${db:Status-Status}'/$state}
  line=${line//'${Status}'/$status}
  printf "$line"
done
FAKE
# Writes down the packages it is asked to install.
cat >"$scratch/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
if [[ "$1" == install ]]; then
  for argument in "${@:2}"; do
    if [[ "$argument" != -* ]]; then echo "$argument" >>"$ASKED"; fi
  done
fi
FAKE
ln -s "$scratch/bin/apt-get" "$scratch/bin/sudo"
chmod +x "$scratch/bin/dpkg-query" "$scratch/bin/apt-get"

failures=0
# Each case: the unknown packages, the removed ones, what is installed.
cases=(
  "" "" ""
  "libstb-dev" "" "libstb-dev"
  "" "xdotool" "xdotool"
  "cmake" "chromium libxdamage-dev" "cmake chromium libxdamage-dev"
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  : >"$scratch/asked"
  wanted=(${cases[i + 2]})
  UNKNOWN=${cases[i]} REMOVED=${cases[i + 1]} ASKED="$scratch/asked" PATH="$scratch/bin:$PATH" bash "$root/scripts/setup.sh" >/dev/null
  asked=$(sort "$scratch/asked" | xargs)
  expected=$(printf '%s\n' "${wanted[@]}" | sort | xargs)
  if [[ "$asked" != "$expected" ]]; then
    echo "setup_packages_test: unknown '${cases[i]}', removed '${cases[i + 1]}':" \
      "installed '$asked', not '$expected'" >&2
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
