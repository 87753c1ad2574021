#!/usr/bin/env bash
# Tavrin as scripts/run.sh starts it with an address, with the interface page
# it ships, used through the X display with no click before the keys
# (started_with_address.mjs). Closing the main window then ends run.sh and
# chromium.
# Usage: started_with_address_test.sh LIVE_DRIVER_EXE (from ctest, with
# WINEPREFIX, DISPLAY and TAVRIN_BUILD_DIR set).
set -euo pipefail
source "$(dirname "$0")/live_env.sh"
driver=$1

live_start_server web
export LIVE_START_URL="http://127.0.0.1:$server_port/input.html"

live_prefix
live_start_run "$LIVE_START_URL"
export LIVE_DRIVER="/usr/lib/wine/wine64 $driver"
live_check_then_close started_with_address.mjs "$driver"
echo "live: started with an address, its tab and then a new tab's address field took the keyboard"
