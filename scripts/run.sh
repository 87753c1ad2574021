#!/usr/bin/env bash
# Builds Tavrin and starts it under Wine (and Xvfb when no display is set).
# The Wine prefix in build/wineprefix is kept between runs, like a user's
# profile. Extra arguments go to the browser (a URL or a file, switches).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"

source "$root/scripts/wine-env.sh"
export WINEPREFIX="$root/build/wineprefix"
trap tavrin_wine_cleanup EXIT

tavrin_display
tavrin_wine_prefix
tavrin_wineserver

"$WINE" "$root/build/bin/tavrin.exe" "$@"
