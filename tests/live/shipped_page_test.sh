#!/usr/bin/env bash
# Tavrin as scripts/run.sh starts it without arguments, with the interface
# page it ships, used through the X display as a user uses it
# (shipped_page.mjs): the page's "hello" goes through the engine and the
# bridge, the keyboard goes where the page puts its caret, the title bar
# drags the window, a download link's tab ends its load, the pointer that
# leaves for a tab leaves no button hovered, back and forward
# repaint the toolbar, and URLs handed over by further run.sh starts open
# tabs; the tabs show the loopback fixture pages. Closing the main window
# then ends run.sh and chromium.
# Usage: shipped_page_test.sh LIVE_DRIVER_EXE (from ctest, with WINEPREFIX,
# DISPLAY and TAVRIN_BUILD_DIR set).
set -euo pipefail
source "$(dirname "$0")/live_env.sh"
driver=$1

live_start_server web
export LIVE_WEB_ORIGIN="http://127.0.0.1:$server_port"

live_prefix
live_start_run
export LIVE_DRIVER="/usr/lib/wine/wine64 $driver"
live_check_then_close shipped_page.mjs "$driver"
echo "live: the shipped interface page took the keyboard, the pointer and handed-over URLs, and repainted its toolbar"
