#!/usr/bin/env bash
# Builds Tavrin and starts it under Wine (and Xvfb when no display is set).
# The Wine prefix in build/wineprefix (TAVRIN_RUN_PREFIX names another) is
# kept between runs, like a user's profile. Extra arguments go to the browser
# (a URL or a file, switches). Run again while the browser runs, it starts a
# second instance, which hands its URL to the running browser and ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
build="${TAVRIN_BUILD_DIR:-$root/build}"

source "$root/scripts/wine-env.sh"
export WINEPREFIX="${TAVRIN_RUN_PREFIX:-$root/build/wineprefix}"
trap tavrin_wine_cleanup EXIT

tavrin_display
tavrin_wine_prefix
tavrin_wineserver

"$WINE" "$build/bin/tavrin.exe" "$@"
