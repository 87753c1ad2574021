#!/usr/bin/env bash
# Benchmarks one save of the password vault under Wine (JSON, seal, write,
# flush, move) for 10, 100 and 1,000 records, against writing, flushing and
# moving the same number of bytes without sealing. Extra arguments go to
# vault_bench (the number of saves per size).
source "$(dirname "$0")/bench-env.sh"

WINEDEBUG=-all "$WINE" "$build/bin/vault_bench.exe" "$@"
