#!/usr/bin/env bash
# Builds everything and runs every test under Wine, in a throwaway prefix.
# Extra arguments go to ctest (for example -R json).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"

source "$root/scripts/wine-env.sh"
WINEPREFIX=$(mktemp -d /tmp/tavrin-test-prefix.XXXXXX)
export WINEPREFIX
cleanup() {
  tavrin_wine_cleanup
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

tavrin_display
tavrin_wine_prefix
tavrin_wineserver

cd "${TAVRIN_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j "$(nproc)" "$@"
