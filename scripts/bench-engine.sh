#!/usr/bin/env bash
# Benchmarks the engine behind the browser: "hello" round trips per second
# from real JavaScript in the interface page, against the same query through
# the simulated router (bridge_bench), and frames painted per second at
# 1280x800. Starts its own chromium (scripts/engine-chromium.sh) and a
# loopback server for the benchmark's page. Extra arguments go to
# engine_bench (the number of round trips).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TAVRIN_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" >/dev/null

source "$root/scripts/wine-env.sh"
source "$root/scripts/engine-chromium.sh"
scratch=$(mktemp -d /tmp/tavrin-bench-engine.XXXXXX)
WINEPREFIX="$scratch/prefix"
export WINEPREFIX
server_pid=""
cleanup() {
  tavrin_stop_engine
  if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; fi
  tavrin_wine_cleanup
  rm -rf "$scratch"
}
trap cleanup EXIT
tavrin_display
tavrin_wine_prefix
tavrin_wineserver

python3 "$root/tests/engine/fixture_server.py" --ready-file "$scratch/ready" \
  --root "$root/bench/engine_page" </dev/null >/dev/null 2>&1 &
server_pid=$!
for _ in $(seq 300); do
  [[ -s "$scratch/ready" ]] && break
  sleep 0.1
done
read -r port _ <"$scratch/ready"
tavrin_start_engine "$scratch"

echo "simulated router:"
/usr/lib/wine/wine64 "$build/bin/bridge_bench.exe" 2000 | grep '^hello (interface)'
echo "engine ($(/usr/bin/chromium --version 2>/dev/null)):"
/usr/lib/wine/wine64 "$build/bin/engine_bench.exe" "$TAVRIN_ENGINE_URL" \
  "http://127.0.0.1:$port/index.html" "$@"
