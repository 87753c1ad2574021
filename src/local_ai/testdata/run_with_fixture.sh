#!/usr/bin/env bash
# Runs one local AI test executable under Wine beside a loopback download
# fixture (plain HTTP and HTTPS with a per-run test CA), then checks that no
# stand-in model server the test started is still running.
# Usage: run_with_fixture.sh TEST_EXE STANDIN_SERVER_EXE [test arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
exe=$1
standin=$2
shift 2

source "$root/tests/fixtures/fixture_process.sh"
windows_path() { echo "Z:${1//\//\\}"; }

scratch=$(mktemp -d /tmp/tavrin-local-ai.XXXXXX)
cleanup() {
  stop_fixture
  rm -rf "$scratch"
}
trap cleanup EXIT

# A certificate authority made for this run only, and a certificate for
# localhost signed by it; the test trusts the authority in its own prefix.
source "$root/tests/fixtures/test_ca.sh"
make_test_ca "$scratch"
sign_test_leaf "$scratch" localhost

start_fixture "$scratch/ready" python3 "$here/download_fixture.py" --size 1048576 \
  --cert "$scratch/leaf.pem" --key "$scratch/leaf.key" --ready-file "$scratch/ready" \
  --max-seconds 300
read -r port tls_port sha256 size <"$scratch/ready"

mkdir -p "$scratch/work"
export TAVRIN_FIXTURE_PORT=$port TAVRIN_FIXTURE_TLS_PORT=$tls_port
export TAVRIN_FIXTURE_SHA256=$sha256 TAVRIN_FIXTURE_SIZE=$size
export TAVRIN_FIXTURE_CA=$(windows_path "$scratch/ca.der")
export TAVRIN_TEST_TMP=$(windows_path "$scratch/work")
export TAVRIN_STANDIN_SERVER=$(windows_path "$standin")

rc=0
timeout 300 "$root/scripts/wine-run" "$exe" "$@" || rc=$?

# Every stand-in server of this run lies below the scratch folder, so its
# command line names it. Killing the service's job ends them at once; allow
# a moment for Wine to reap them.
marker="$(basename "$scratch").*llama-server"
for _ in $(seq 30); do
  pgrep -f "$marker" >/dev/null || break
  sleep 0.1
done
if leftover=$(pgrep -f "$marker"); then
  echo "run_with_fixture: stand-in server still running after the test: $leftover" >&2
  for pid in $leftover; do kill "$pid" 2>/dev/null || true; done
  rc=1
fi
exit "$rc"
