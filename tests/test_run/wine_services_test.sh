#!/usr/bin/env bash
# The prefix that the Wine scripts make (scripts/wine-env.sh) starts only the
# Wine services that Tavrin needs: once the desktop is open, Wine's service
# manager runs, but neither the event log (svchost.exe) nor Plug and Play
# (plugplay.exe), which Wine would otherwise start with its server, nor a
# driver host for its device buses (winebus.sys); and the program that keeps
# the desktop open is started without Wine's start.exe, which would stay.
# Usage: wine_services_test.sh (from ctest, with WINEPREFIX and DISPLAY set).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/fixtures/check_prefix.sh"
scratch=$(mktemp -d /tmp/tavrin-services-check.XXXXXX)
source "$root/scripts/wine-env.sh"
cleanup() {
  tavrin_wine_cleanup
  rm -rf "$scratch"
}
trap cleanup EXIT

# The prefix: the test run's own, made by the scripts.
check_prefix "$scratch/prefix"

# This prefix's running Windows programs, one a line: the name, then the
# drivers it has loaded.
programs() {
  local pid
  for pid in $(prefix_processes -u "$(id -u)" '\.exe$'); do
    echo "$(cat "/proc/$pid/comm" 2>/dev/null)" \
      $(grep -io '[a-z0-9_]*\.sys$' "/proc/$pid/maps" 2>/dev/null | sort -u)
  done
}

tavrin_wineserver
running=$(programs)
status=0
grep -qi '^services\.exe' <<<"$running" || { echo "wine_services_test: no service manager" >&2; status=1; }
grep -qi '^winedevice\.exe.* mountmgr\.sys' <<<"$running" ||
  { echo "wine_services_test: no mount manager" >&2; status=1; }
for unneeded in '^svchost\.exe' '^plugplay\.exe' ' winebus\.sys' '^start\.exe'; do
  if grep -qi "$unneeded" <<<"$running"; then
    echo "wine_services_test: ${unneeded//[\\^]/} runs" >&2
    status=1
  fi
done
if ((status)); then
  echo "wine_services_test: running programs:" >&2
  echo "$running" >&2
  exit 1
fi
echo "wine_services_test: Wine started its services without the event log, Plug and Play and the device buses"
