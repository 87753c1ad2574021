#!/usr/bin/env bash
# A second `scripts/run.sh URL` while the browser runs: it must start the
# browser's second instance, which hands the URL over and ends with 0, and
# leave the running browser and its Wine server alone. A stand-in holds the
# running browser's place in a prefix of this check's own, with a Wine server
# started the way run.sh starts one.
# Usage: second_start_test.sh FIRST_INSTANCE_STANDIN_EXE (from ctest, with
# WINEPREFIX, DISPLAY and TAVRIN_BUILD_DIR set).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/fixtures/check_prefix.sh"
standin=$1

scratch=$(mktemp -d /tmp/tavrin-run-check.XXXXXX)
standin_pid=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  if [[ -n "$standin_pid" ]]; then kill "$standin_pid" 2>/dev/null || true; fi
  tavrin_wine_cleanup
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "second_start_test: $*" >&2
  if [[ -f "$scratch/standin.out" ]]; then sed 's/^/  stand-in: /' "$scratch/standin.out" >&2; fi
  exit 1
}

# The prefix: the test run's own, set up already.
prefix="$scratch/prefix"
check_prefix "$prefix"

# The running browser: its Wine server, started as run.sh starts it, and the
# stand-in, which ends when its standard input closes.
source "$root/scripts/wine-env.sh"
tavrin_wineserver
mkfifo "$scratch/standin.in"
"$WINE" "$standin" <"$scratch/standin.in" >"$scratch/standin.out" 2>/dev/null &
standin_pid=$!
exec 3>"$scratch/standin.in"
for _ in $(seq 600); do
  grep -q '^ready' "$scratch/standin.out" 2>/dev/null && break
  kill -0 "$standin_pid" 2>/dev/null || fail "the stand-in ended before it was ready"
  sleep 0.1
done
grep -q '^ready' "$scratch/standin.out" || fail "the stand-in never got ready"

# The second start, as a user runs it.
status=0
TAVRIN_RUN_PREFIX="$prefix" bash "$root/scripts/run.sh" "https://example.com/handed?x=1" \
  </dev/null >"$scratch/run.out" 2>&1 || status=$?
if ((status != 0)); then
  sed 's/^/  run.sh: /' "$scratch/run.out" >&2
  fail "the second run.sh ended with $status"
fi
kill -0 "$standin_pid" 2>/dev/null || fail "the running browser did not survive the second start"
# The running browser has its engine: the second start starts none.
if grep -q '^run: engine' "$scratch/run.out"; then
  sed 's/^/  run.sh: /' "$scratch/run.out" >&2
  fail "the second start started an engine"
fi
grep -qx 'url https://example.com/handed?x=1' <(tr -d '\r' <"$scratch/standin.out") ||
  fail "the URL was not handed over"

# The running browser ends as it would, and its server with this check.
exec 3>&-
wait "$standin_pid" || fail "the stand-in ended with $?"
standin_pid=""
echo "second_start_test: the second start handed its URL over"
