#!/usr/bin/env bash
# The end-to-end checks of Tavrin with a real engine: starts the loopback
# fixture pages (two servers, so that the interface page and the web pages
# have different origins) and Tavrin through scripts/run.sh in a Wine prefix
# of its own, so that run.sh starts chromium as it does for a user; runs
# live.test.mjs against them, then closes Tavrin's main window and checks
# that run.sh ends and its chromium with it.
# Usage: run_live.sh LIVE_DRIVER_EXE (from ctest, with WINEPREFIX, DISPLAY and
# TAVRIN_BUILD_DIR set).
set -euo pipefail
source "$(dirname "$0")/live_env.sh"
driver=$1

live_start_server web
export LIVE_WEB_ORIGIN="http://127.0.0.1:$server_port"
live_start_server ui --root "$here/ui"
export LIVE_UI_URL="http://127.0.0.1:$server_port/live_ui.html"

live_prefix
live_start_run "--tavrin-ui-url=$LIVE_UI_URL"
export LIVE_DRIVER="/usr/lib/wine/wine64 $driver"

# Closing the main window ends Tavrin, run.sh, and the chromium it started.
live_check_then_close live.test.mjs "$driver"
echo "live: every check passed; Tavrin, run.sh and chromium ended"
