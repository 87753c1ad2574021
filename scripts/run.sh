#!/usr/bin/env bash
# Builds Tavrin (the product, not its tests) and starts it under Wine (and
# Xvfb when no display is set), with Debian's chromium as the engine behind
# its pages (scripts/engine-chromium.sh): on loopback only, with a throwaway
# profile, stopped when Tavrin ends or the script is interrupted. The pages'
# pixels come the quickest way there is: from chromium's own windows on an X
# display of the engine's, through the pixel helper, once the build has made
# it (else from the headless engine's screencast).
# The Wine prefix in build/wineprefix (TAVRIN_RUN_PREFIX names another) is
# kept between runs, like a user's profile. Extra arguments go to the browser
# (a URL or a file, switches). Run again while the browser runs, it starts a
# second instance, which hands its URL to the running browser and ends; that
# start needs no engine and starts none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TAVRIN_BUILD_DIR:-$root/build}"

source "$root/scripts/wine-env.sh"
source "$root/scripts/engine-chromium.sh"
export WINEPREFIX="${TAVRIN_RUN_PREFIX:-$root/build/wineprefix}"
browser_pid=""
build_pid=""
cleanup() {
  # A second Ctrl-C or kill would end the script halfway through, leaving
  # the engine's X display, pixel helper and profile behind: the few seconds
  # this takes are not cut short.
  trap '' INT TERM HUP
  if [[ -n "$build_pid" ]]; then kill "$build_pid" 2>/dev/null || true; fi
  # An interrupted browser ends with the script, before its engine goes,
  # also when the prefix's Wine server was running before and stays.
  if [[ -n "$browser_pid" ]]; then kill "$browser_pid" 2>/dev/null || true; fi
  tavrin_stop_engine
  tavrin_wine_cleanup
}
# Ctrl-C or a kill ends the script through this trap too.
trap cleanup EXIT

tavrin_display
# The pixel path needs the helper that the build makes; a first start on a
# fresh machine builds it before it starts the engine.
helper="$build/pixel_helper/tavrin_pixel_helper"
export TAVRIN_ENGINE_PIXELS=1
tavrin_wine_prefix
tavrin_wineserver_start
# Wine's services and desktop take seconds to start: they start first, and
# what follows runs beside them.
tavrin_open_desktop
# Only what the run needs is built (the tests are not), natively, while Wine
# opens its desktop.
bash "$root/scripts/build.sh" tavrin_run &
build_pid=$!
# A browser that runs from this prefix runs on the prefix's Wine server, so
# when this script had to start that server, this start needs an engine: it
# starts now, its X display and pixel helper too, beside Wine's desktop and
# the build check, instead of after them.
if [[ -n "$tavrin_started_wineserver" && -x "$helper" ]]; then tavrin_launch_engine; fi
tavrin_await_desktop
wait "$build_pid"
build_pid=""

engine=()
# A Wine server that this script started has no browser on it yet: only a
# server that ran before may hold one, to which this start hands over.
if [[ -n "$tavrin_started_wineserver" ]] ||
   ! "$WINE" "$build/tools/running_browser_check.exe" "$@" </dev/null; then
  if [[ -z "$tavrin_engine_pid" ]]; then tavrin_launch_engine; fi
  tavrin_await_engine
  echo "run: engine chromium $tavrin_engine_pid, profile $tavrin_engine_profile" >&2
  engine=("--engine-devtools-url=$TAVRIN_ENGINE_URL")
  # No file when the pixel helper could not start: the screencast then.
  if [[ -n "$TAVRIN_ENGINE_PIXEL_FILE" ]]; then
    engine+=("--engine-pixels=$(winepath_of "$TAVRIN_ENGINE_PIXEL_FILE")")
  fi
fi

# In the background, so that the EXIT trap runs as soon as a signal comes.
"$WINE" "$build/bin/tavrin.exe" "${engine[@]}" "$@" &
browser_pid=$!
status=0
wait "$browser_pid" || status=$?
browser_pid=""
exit "$status"
