#!/usr/bin/env bash
# Benchmarks the native bridge in a whole browser process under Wine: queries
# per second through the message router ("hello", "getRuntimeState", a
# refused tab-page query) and the time to raise an interface event. Extra
# arguments go to bridge_bench (the number of rounds).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TAVRIN_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" >/dev/null

source "$root/scripts/wine-env.sh"
WINEPREFIX=$(mktemp -d /tmp/tavrin-bench-prefix.XXXXXX)
export WINEPREFIX
cleanup() {
  tavrin_wine_cleanup
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
tavrin_display
tavrin_wine_prefix
tavrin_wineserver

WINEDEBUG=-all /usr/lib/wine/wine64 "$build/bin/bridge_bench.exe" "$@"
