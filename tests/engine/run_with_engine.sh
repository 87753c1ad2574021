#!/usr/bin/env bash
# Runs one engine test executable under Wine with a real engine: Debian's
# chromium started for this test alone (scripts/engine-chromium.sh) and the
# loopback fixture pages (fixture_server.py), over http and https. Both are
# stopped afterwards.
# Usage: run_with_engine.sh TEST_EXE [test arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=$1
shift

source "$root/scripts/engine-chromium.sh"
source "$root/tests/fixtures/fixture_process.sh"
scratch=$(mktemp -d /tmp/tavrin-engine-test.XXXXXX)
cleanup() {
  tavrin_stop_engine
  stop_fixture
  rm -rf "$scratch"
}
trap cleanup EXIT

# A certificate for the https pages, which the engine accepts by its key
# alone (and the engine only).
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" \
  -addext "subjectAltName=IP:127.0.0.1" -keyout "$scratch/key.pem" -out "$scratch/cert.pem" \
  2>/dev/null
spki=$(openssl x509 -in "$scratch/cert.pem" -pubkey -noout | openssl pkey -pubin -outform der |
  openssl dgst -sha256 -binary | base64)

start_fixture "$scratch/ready" python3 "$here/fixture_server.py" --ready-file "$scratch/ready" \
  --max-seconds 900 --tls-cert "$scratch/cert.pem" --tls-key "$scratch/key.pem"
read -r port closed_port https_port <"$scratch/ready"
export TAVRIN_FIXTURE_URL="http://127.0.0.1:$port"
export TAVRIN_FIXTURE_HTTPS_URL="https://127.0.0.1:$https_port"
export TAVRIN_CLOSED_URL="http://127.0.0.1:$closed_port/"
export TAVRIN_FIXTURE_DIR="Z:${here//\//\\}\\fixtures"
mkdir -p "$scratch/work"
export TAVRIN_TEST_TMP="Z:${scratch//\//\\}\\work"

tavrin_start_engine "$scratch" --ignore-certificate-errors-spki-list="$spki"
# Checks of the pixel path check nothing on the screencast.
if [[ -n "${TAVRIN_ENGINE_PIXELS:-}" && -z "$TAVRIN_ENGINE_PIXEL_FILE" ]]; then
  echo "run_with_engine: no pixel path without the pixel helper" >&2
  exit 1
fi
"$root/scripts/wine-run" "$exe" "$@"
