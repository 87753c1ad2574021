#!/usr/bin/env bash
# Benchmarks one save of the password vault under Wine (JSON, seal, write,
# flush, move) for 10, 100 and 1,000 records, against writing, flushing and
# moving the same number of bytes without sealing. Extra arguments go to
# vault_bench (the number of saves per size).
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

WINEDEBUG=-all /usr/lib/wine/wine64 "$build/bin/vault_bench.exe" "$@"
