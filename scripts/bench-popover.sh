#!/usr/bin/env bash
# Benchmarks the native popover under Wine: one Render of the site-information
# panel (13 rows, 360 x 420 DIP, at 96 and 144 DPI) and one frame of the
# opening animation, against the animation timer's 16 ms. Extra arguments go
# to popover_bench (the number of rounds). TAVRIN_TEST_DPI sets the prefix's
# DPI, which the animation frame uses.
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

WINEDEBUG=-all /usr/lib/wine/wine64 "$build/bin/popover_bench.exe" "$@"
