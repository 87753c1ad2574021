#!/usr/bin/env bash
# The settings of the interface page that Tavrin ships, used as a user uses
# them, with Tavrin started by scripts/run.sh without a page of the test's
# own (settings.mjs): beside it the loopback fixture pages (a login form) and
# the update host's loopback stand-in (https_fixture.py, reached through its
# proxy with a test authority trusted in this run's prefix only), and the
# runtime's test controls on, for the permission prompt that the engine
# cannot raise. Closing the main window then ends run.sh and chromium.
# Usage: settings_test.sh LIVE_DRIVER_EXE (from ctest, with WINEPREFIX,
# DISPLAY and TAVRIN_BUILD_DIR set).
set -euo pipefail
source "$(dirname "$0")/live_env.sh"
source "$root/tests/fixtures/test_ca.sh"
driver=$1

live_start_server web
export LIVE_WEB_ORIGIN="http://127.0.0.1:$server_port"

# The update host serves a manifest that offers a newer version.
updates="$scratch/updates"
mkdir -p "$updates/files"
make_test_ca "$updates"
sign_test_leaf "$updates" updates.tavrin.app
cat >"$updates/files/manifest.json" <<'JSON'
{"version": "99.0.0", "installerUrl": "https://updates.tavrin.app/file/tavrin-setup.exe",
 "sha256": "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef",
 "bytes": 1258291, "releaseName": "Tavrin 99 <b>Deneme</b>", "channel": "beta"}
JSON
python3 "$root/tests/fixtures/https_fixture.py" --hosts updates.tavrin.app \
  --cert "$updates/leaf.pem" --key "$updates/leaf.key" --files "$updates/files" \
  --ready-file "$updates/ready" --max-seconds 900 </dev/null >/dev/null 2>&1 &
live_cleanup_extra+=($!)
wait_until "the update host's fixture" test -s "$updates/ready"
read -r proxy_port _ <"$updates/ready"

live_prefix
TAVRIN_FIXTURE_CA="Z:${updates//\//\\}\\ca.der" "$root/scripts/wine-run" "$driver" trust-ca ||
  fail "the test authority could not be trusted in the prefix"
live_start_run "--proxy-server=127.0.0.1:$proxy_port" \
  "--tavrin-update-manifest=https://updates.tavrin.app/file/manifest.json" --runtime-test-controls
export LIVE_DRIVER="/usr/lib/wine/wine64 $driver"

live_check_then_close settings.mjs "$driver"
echo "live: the settings did what was asked; Tavrin, run.sh and chromium ended"
