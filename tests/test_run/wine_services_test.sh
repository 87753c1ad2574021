#!/usr/bin/env bash
# The prefix that the Wine scripts make (scripts/wine-env.sh) starts only the
# Wine services that Tavrin needs: once the desktop is open, Wine's service
# manager runs, but neither the event log (svchost.exe) nor Plug and Play
# (plugplay.exe), which Wine would otherwise start with its server.
# Usage: wine_services_test.sh (from ctest, with WINEPREFIX and DISPLAY set).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d /tmp/tavrin-services-check.XXXXXX)
source "$root/scripts/wine-env.sh"
cleanup() {
  tavrin_wine_cleanup
  rm -rf "$scratch"
}
trap cleanup EXIT

# The prefix: the test run's own, made by the scripts. Its files are linked,
# not copied, except the registry, which Wine rewrites.
prefix="$scratch/prefix"
cp -al "$WINEPREFIX" "$prefix"
for hive in "$prefix"/*.reg; do cp --remove-destination "$WINEPREFIX/$(basename "$hive")" "$hive"; done
export WINEPREFIX="$prefix"

# The names of this prefix's running Windows programs, one a line.
programs() {
  local pid
  for pid in $(pgrep -u "$(id -u)" '\.exe$'); do
    if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix"; then
      cat "/proc/$pid/comm" 2>/dev/null || true
    fi
  done
}

tavrin_wineserver
running=$(programs)
status=0
grep -qix 'services.exe' <<<"$running" || { echo "wine_services_test: no service manager" >&2; status=1; }
for unneeded in svchost.exe plugplay.exe; do
  if grep -qix "$unneeded" <<<"$running"; then
    echo "wine_services_test: $unneeded runs" >&2
    status=1
  fi
done
if ((status)); then
  echo "wine_services_test: running programs:" $running >&2
  exit 1
fi
echo "wine_services_test: Wine started its service manager without the event log and Plug and Play"
