#!/usr/bin/env bash
# Benchmarks the native bridge in a whole browser process under Wine: queries
# per second through the message router ("hello", "getRuntimeState", a
# refused tab-page query) and the time to raise an interface event. Extra
# arguments go to bridge_bench (the number of rounds).
source "$(dirname "$0")/bench-env.sh"

WINEDEBUG=-all "$WINE" "$build/bin/bridge_bench.exe" "$@"
