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
# Wine now and then fails to start a test program at all (it ends at once,
# having run none of it), so a failed test is run once more; the failed
# attempt stays in the output.
ctest --output-on-failure --repeat until-pass:2 -j "$(nproc)" "$@"
