#!/usr/bin/env bash
# The end-to-end checks of Tavrin with a real engine: starts the loopback
# fixture pages (two servers, so that the interface page and the web pages
# have different origins) and Tavrin through scripts/run.sh, in a Wine
# prefix of its own, so that run.sh starts chromium as it does for a user;
# then runs live.test.mjs against them, closes Tavrin's main window and
# checks that run.sh ends and its chromium with it.
# Usage: run_live.sh LIVE_DRIVER_EXE (from ctest, with WINEPREFIX, DISPLAY and
# TAVRIN_BUILD_DIR set).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
driver=$1

scratch=$(mktemp -d /tmp/tavrin-live.XXXXXX)
servers=()
run_pid=""
cleanup() {
  if [[ -n "$run_pid" ]]; then
    kill "$run_pid" 2>/dev/null || true
    wait "$run_pid" 2>/dev/null || true
  fi
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "live: $*" >&2
  if [[ -f "$scratch/run.out" ]]; then sed 's/^/  run.sh: /' "$scratch/run.out" >&2; fi
  exit 1
}

# Waits until the command succeeds; the guard only stops a hang.
wait_until() {
  local what=$1
  shift
  for _ in $(seq 1200); do
    "$@" && return 0
    sleep 0.1
  done
  fail "gave up waiting for $what"
}

# A fixture server named $1, with the server's further arguments; sets
# server_port.
start_server() {
  local name=$1
  shift
  python3 "$root/tests/engine/fixture_server.py" --ready-file "$scratch/$name.ready" \
    --max-seconds 900 "$@" </dev/null >/dev/null 2>&1 &
  servers+=($!)
  wait_until "the $name fixture server" test -s "$scratch/$name.ready"
  read -r server_port _ <"$scratch/$name.ready"
}
start_server web
web_port=$server_port
start_server ui --root "$here/ui"
ui_port=$server_port
export LIVE_WEB_ORIGIN="http://127.0.0.1:$web_port"
export LIVE_UI_URL="http://127.0.0.1:$ui_port/live_ui.html"

# The prefix: the test run's own, set up already. Its files are linked, not
# copied, except the registry, which Wine rewrites.
prefix="$scratch/prefix"
cp -al "$WINEPREFIX" "$prefix"
for hive in "$prefix"/*.reg; do cp --remove-destination "$WINEPREFIX/$(basename "$hive")" "$hive"; done
export WINEPREFIX="$prefix"

# Tavrin as a user starts it. run.sh names the chromium it starts.
TAVRIN_RUN_PREFIX="$prefix" bash "$root/scripts/run.sh" "--tavrin-ui-url=$LIVE_UI_URL" \
  </dev/null >"$scratch/run.out" 2>&1 &
run_pid=$!
wait_until "run.sh to start chromium" grep -q '^run: engine chromium' "$scratch/run.out"
profile=$(sed -n 's/^run: engine chromium [0-9]*, profile //p' "$scratch/run.out")
{ read -r port && read -r path; } <"$profile/DevToolsActivePort" || true
export TAVRIN_ENGINE_URL="ws://127.0.0.1:$port$path"
export LIVE_DRIVER="/usr/lib/wine/wine64 $driver"

status=0
(cd "$here" && node --experimental-websocket --no-warnings --test live.test.mjs) || status=$?
((status == 0)) || fail "the checks failed"

# Closing the main window ends Tavrin, run.sh, and the chromium it started.
"$root/scripts/wine-run" "$driver" close || fail "Tavrin's main window is gone early"
browser_gone() { ! pgrep -f -- "--user-data-dir=$profile" >/dev/null; }
run_ended() { ! kill -0 "$run_pid" 2>/dev/null; }
wait_until "run.sh to end after Tavrin closed" run_ended
run_status=0
wait "$run_pid" || run_status=$?
run_pid=""
((run_status == 0)) || fail "run.sh ended with $run_status"
wait_until "run.sh's chromium to stop" browser_gone
[[ ! -e "$profile" ]] || fail "run.sh left chromium's profile behind"
echo "live: every check passed; Tavrin, run.sh and chromium ended"
