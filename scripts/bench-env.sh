# Sourced by the benchmark scripts: builds the tree, then gives the benchmark
# a throwaway Wine prefix with its display and server, and a work folder
# ($work). Both are removed on exit, after the fixture server whose process
# id the benchmark puts in $fixture_pid, if any.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${TAVRIN_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" >/dev/null

source "$root/scripts/wine-env.sh"
WINEPREFIX=$(mktemp -d /tmp/tavrin-bench-prefix.XXXXXX)
export WINEPREFIX
work=$(mktemp -d /tmp/tavrin-bench.XXXXXX)
fixture_pid=""
tavrin_bench_cleanup() {
  if [[ -n "$fixture_pid" ]]; then kill "$fixture_pid" 2>/dev/null || true; fi
  tavrin_wine_cleanup
  rm -rf "$WINEPREFIX" "$work"
}
trap tavrin_bench_cleanup EXIT
tavrin_display
tavrin_wine_prefix
tavrin_wineserver
