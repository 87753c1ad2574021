#!/usr/bin/env bash
# Benchmarks the engine behind the browser: "hello" round trips per second
# from real JavaScript in the interface page, against the same query through
# the simulated router (bridge_bench), and frames painted per second at
# 1280x800. Starts its own chromium (scripts/engine-chromium.sh) and a
# loopback server for the benchmark's page. Extra arguments go to
# engine_bench (the number of round trips).
source "$(dirname "$0")/bench-env.sh"
source "$root/scripts/engine-chromium.sh"
source "$root/tests/fixtures/fixture_process.sh"
trap 'tavrin_stop_engine; tavrin_bench_cleanup' EXIT

start_fixture "$work/ready" python3 "$root/tests/engine/fixture_server.py" \
  --ready-file "$work/ready" --root "$root/bench/engine_page"
read -r port _ <"$work/ready"
tavrin_start_engine "$work"

echo "simulated router:"
"$WINE" "$build/bin/bridge_bench.exe" 2000 | grep '^hello (interface)'
echo "engine ($(/usr/bin/chromium --version 2>/dev/null)):"
"$WINE" "$build/bin/engine_bench.exe" "$TAVRIN_ENGINE_URL" "http://127.0.0.1:$port/index.html" "$@"
