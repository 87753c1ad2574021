# Sourced by the run, test and benchmark scripts: starts Debian's chromium as
# the engine behind Tavrin's browsers and stops it again.
#
# Chromium runs natively (not under Wine), headless, with its DevTools
# endpoint on loopback only, at a port of its own choosing read from its
# throwaway profile. Its flags keep it off the network except for the pages
# it is asked to load. Site isolation is off so that every frame of a page
# lives in the page's one target, where the runtime's scripts reach it; the
# back-forward cache is off so that every history move is a load that the
# runtime can hold and report. Cameras and microphones are the engine's fake
# devices; whether a page gets them is the permission handler's to decide.

tavrin_engine_pid=""
tavrin_engine_profile=""
TAVRIN_ENGINE_URL=""

# Starts chromium with a profile in a new folder below $1 (default /tmp) and
# sets TAVRIN_ENGINE_URL to its DevTools WebSocket URL. Further arguments are
# more flags for chromium (the tests' own).
tavrin_start_engine() {
  tavrin_launch_engine "$@" && tavrin_await_engine
}

# The two halves of tavrin_start_engine, for a script that has other work to
# do while chromium starts: tavrin_launch_engine starts it and returns at
# once; tavrin_await_engine waits until its endpoint listens and sets
# TAVRIN_ENGINE_URL.
tavrin_launch_engine() {
  local parent=${1:-/tmp}
  local more_flags=("${@:2}")
  tavrin_engine_profile=$(mktemp -d "$parent/tavrin-engine.XXXXXX")
  /usr/bin/chromium --headless --no-sandbox --disable-gpu --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --disable-default-apps --disable-extensions --no-default-browser-check \
    --disable-site-isolation-trials \
    --disable-features=site-per-process,IsolateOrigins,BackForwardCache \
    --use-fake-device-for-media-stream \
    --remote-debugging-address=127.0.0.1 --remote-debugging-port=0 \
    --user-data-dir="$tavrin_engine_profile" "${more_flags[@]}" about:blank \
    >"$tavrin_engine_profile.log" 2>&1 </dev/null &
  tavrin_engine_pid=$!
}

tavrin_await_engine() {
  local active="$tavrin_engine_profile/DevToolsActivePort"
  # Chromium writes the file once its endpoint listens; a busy machine may
  # take a while, a dead chromium never will.
  for _ in $(seq 600); do
    if [[ -s "$active" ]]; then
      # The port, then the browser's path (written without a line break).
      local port path
      { read -r port && read -r path; } <"$active" || true
      if [[ -n "$port" && -n "$path" ]]; then
        TAVRIN_ENGINE_URL="ws://127.0.0.1:$port$path"
        export TAVRIN_ENGINE_URL
        return 0
      fi
    fi
    kill -0 "$tavrin_engine_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "engine-chromium: chromium did not start (see $tavrin_engine_profile.log)" >&2
  tavrin_stop_engine
  return 1
}

# Stops the chromium this script started, and removes its profile.
tavrin_stop_engine() {
  if [[ -n "$tavrin_engine_pid" ]]; then
    kill "$tavrin_engine_pid" 2>/dev/null || true
    for _ in $(seq 100); do
      kill -0 "$tavrin_engine_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$tavrin_engine_pid" 2>/dev/null || true
    wait "$tavrin_engine_pid" 2>/dev/null || true
    tavrin_engine_pid=""
    # Its helper processes end after it and may write to the profile until
    # they do.
    for _ in $(seq 100); do
      pgrep -f -- "--user-data-dir=$tavrin_engine_profile" >/dev/null || break
      sleep 0.1
    done
  fi
  if [[ -n "$tavrin_engine_profile" ]]; then
    rm -rf "$tavrin_engine_profile" "$tavrin_engine_profile.log"
    tavrin_engine_profile=""
  fi
}
