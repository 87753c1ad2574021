#!/usr/bin/env bash
# The Wine set-up of the test, run and benchmark scripts (scripts/wine-env.sh)
# opens the prefix's desktop and keeps it while the script runs, although no
# program of the script's own is running: Wine closes a desktop a moment after
# its last program ends, and a program that starts in that moment gets no
# window. Cleaning up ends what keeps it, also when the Wine server was
# running before and stays.
# Usage: desktop_kept_test.sh (from ctest, with WINEPREFIX and DISPLAY set).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/fixtures/check_prefix.sh"
scratch=$(mktemp -d /tmp/tavrin-desktop-check.XXXXXX)
source "$root/scripts/wine-env.sh"
cleanup() {
  tavrin_wine_cleanup
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "desktop_kept_test: $*" >&2
  exit 1
}

# The prefix: the test run's own, set up already.
check_prefix "$scratch/prefix"

# The process ids of this prefix's programs whose command line matches $1.
programs() { prefix_processes -f -- "$1"; }
desktop() { programs 'explorer\.exe /desktop'; }

# Right after the set-up the desktop is there, and the same desktop stays
# while nothing else runs. It would close within a second or so; the wait
# only has to outlast that on a machine that is not too busy.
tavrin_wineserver
desktop_pid=$(desktop)
[[ -n $desktop_pid ]] || fail "no desktop after the set-up"
for _ in $(seq 50); do
  kill -0 $desktop_pid 2>/dev/null || fail "the desktop closed while the script ran"
  sleep 0.1
done
tavrin_wine_cleanup

# With a server that was running before and stays, the cleanup ends its
# keeper by itself.
"$WINESERVER" -p >/dev/null 2>&1
tavrin_wineserver
[[ -n $(programs 'cmd\.exe') ]] || fail "nothing keeps the desktop with a running server"
tavrin_wine_cleanup
[[ -z $(programs 'cmd\.exe') ]] || fail "the cleanup left the desktop's keeper running"
echo "desktop_kept_test: the desktop stays while the script runs, and its keeper ends with it"
