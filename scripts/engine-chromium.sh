# Sourced by the run, test and benchmark scripts: starts Debian's chromium as
# the engine behind Tavrin's browsers and stops it again.
#
# Chromium runs natively (not under Wine), with its DevTools endpoint on
# loopback only, at a port of its own choosing read from its throwaway
# profile. Its flags keep it off the network except for the pages it is
# asked to load. Site isolation is off so that every frame of a page lives in
# the page's one target, where the runtime's scripts reach it; the
# back-forward cache is off so that every history move is a load that the
# runtime can hold and report. Cameras and microphones are the engine's fake
# devices; whether a page gets them is the permission handler's to decide.
# Extensions are not turned off: the runtime loads one of its own over the
# DevTools endpoint when it first mutes a page.
#
# Two ways to get the pages' pixels:
# - headless (the default): the runtime paints the engine's screencast;
# - with TAVRIN_ENGINE_PIXELS=1: chromium runs headful on an X display of its
#   own (Xvfb, started here), one window per page, and the pixel helper
#   (build/pixel_helper/tavrin_pixel_helper, scripts/build.sh) publishes
#   those windows' pixels in a shared file, TAVRIN_ENGINE_PIXEL_FILE, which
#   the runtime maps (--engine-pixels). TAVRIN_TEST_DPI gives that chromium
#   its device scale. When the helper cannot start, the script says so and
#   the engine runs headless, with no pixel file.

tavrin_engine_pid=""
tavrin_engine_profile=""
tavrin_engine_xvfb=""
tavrin_pixel_helper_pid=""
TAVRIN_ENGINE_URL=""
TAVRIN_ENGINE_PIXEL_FILE=""
tavrin_engine_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The engine's own X screen: room for a window of a 1920 x 1080 view (the
# scripts' display), with the engine's tab strip and toolbar, at a device
# scale of up to 1.5, beside the places in the screen's corner that the
# runtime gives page windows. Its pixels take memory by its size (8 MB
# less than 3072 x 1536).
tavrin_engine_screen=2048x1280
# Pixel slots: a window each (pages, and popups such as a <select>'s list).
tavrin_engine_slots=64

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
  local mode=(--headless)
  local disabled=site-per-process,IsolateOrigins,BackForwardCache
  local display=${DISPLAY:-}
  if [[ -n "${TAVRIN_ENGINE_PIXELS:-}" ]] && tavrin_start_pixel_helper; then
    display=$tavrin_engine_display
    # Without window animations, what chromium shows over a page in its
    # window comes and goes in one picture: a page's dialog would otherwise
    # fade out over the page for a fifth of a second after it closed.
    mode=(--disable-backgrounding-occluded-windows --no-startup-window
      --wm-window-animations-disabled)
    # Chromium's own bubbles (translation, saved passwords, downloads) would
    # be drawn over the page in its window: the runtime has its own. The
    # download bubble has no feature switch: its setting that opens it as a
    # download ends is turned off in the profile, and so is printing: the
    # engine's print preview, drawn over the page, could be neither used nor
    # closed, and held the page's window.print() for good. Nor is
    # its address bar used, whose suggestions would otherwise be pages of
    # their own in a renderer of their own (about 40 MB) in every window.
    disabled+=,Translate,WebUIOmniboxPopup,WebUIOmniboxAimPopup
    mkdir -p "$tavrin_engine_profile/Default"
    echo '{"credentials_enable_service": false, "translate": {"enabled": false},' \
      '"download_bubble": {"partial_view_enabled": false}, "printing": {"enabled": false}}' \
      >"$tavrin_engine_profile/Default/Preferences"
    if [[ -n "${TAVRIN_TEST_DPI:-}" ]]; then
      mode+=(--force-device-scale-factor="$(awk "BEGIN { print ${TAVRIN_TEST_DPI} / 96 }")")
    fi
  fi
  DISPLAY=$display /usr/bin/chromium "${mode[@]}" --no-sandbox --disable-gpu --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --disable-default-apps --enable-unsafe-extension-debugging --no-default-browser-check \
    --disable-site-isolation-trials \
    --disable-features="$disabled" \
    --use-fake-device-for-media-stream \
    --remote-debugging-address=127.0.0.1 --remote-debugging-port=0 \
    --user-data-dir="$tavrin_engine_profile" "${more_flags[@]}" about:blank \
    >"$tavrin_engine_profile.log" 2>&1 </dev/null &
  tavrin_engine_pid=$!
}

# The pixel path's X display (Xvfb, the chosen number read back from it)
# and the helper on it, which makes its shared file as soon as it has that
# display's extensions. A helper that cannot run, or ends before its file is
# there, leaves the engine headless (painted from its screencast): this
# returns 1 and the Xvfb goes.
tavrin_start_pixel_helper() {
  local helper="${TAVRIN_BUILD_DIR:-$tavrin_engine_root/build}/pixel_helper/tavrin_pixel_helper"
  # Without GLX, which the engine does not use (--disable-gpu): its visuals
  # and Mesa's software renderer were 17 MB of this display's 40.
  Xvfb -displayfd 3 -screen 0 "${tavrin_engine_screen}x24" -nolisten tcp -extension GLX \
    3>"$tavrin_engine_profile.display" >"$tavrin_engine_profile.xvfb.log" 2>&1 </dev/null &
  tavrin_engine_xvfb=$!
  for _ in $(seq 100); do
    [[ -s "$tavrin_engine_profile.display" ]] && break
    sleep 0.1
  done
  tavrin_engine_display=":$(head -n1 "$tavrin_engine_profile.display")"
  TAVRIN_ENGINE_PIXEL_FILE="/dev/shm/$(basename "$tavrin_engine_profile").pixels"
  local width=${tavrin_engine_screen%x*} height=${tavrin_engine_screen#*x}
  DISPLAY=$tavrin_engine_display "$helper" "$TAVRIN_ENGINE_PIXEL_FILE" "$tavrin_engine_slots" \
    "$width" "$height" >"$tavrin_engine_profile.helper.log" 2>&1 </dev/null &
  tavrin_pixel_helper_pid=$!
  # It takes milliseconds; the bound is for a helper that hangs.
  for _ in $(seq 500); do
    if [[ -s "$TAVRIN_ENGINE_PIXEL_FILE" ]]; then
      export TAVRIN_ENGINE_PIXEL_FILE
      return 0
    fi
    kill -0 "$tavrin_pixel_helper_pid" 2>/dev/null || break
    sleep 0.02
  done
  echo "engine-chromium: the pixel helper did not start ($(tail -n1 "$tavrin_engine_profile.helper.log"));" \
    "the engine runs headless and its pages are painted from its screencast" >&2
  tavrin_stop_pixel_helper
  return 1
}

# Stops the pixel helper and its X display, and removes its file.
tavrin_stop_pixel_helper() {
  local pid
  for pid in "$tavrin_pixel_helper_pid" "$tavrin_engine_xvfb"; do
    if [[ -n "$pid" ]]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  tavrin_pixel_helper_pid=""
  tavrin_engine_xvfb=""
  if [[ -n "$TAVRIN_ENGINE_PIXEL_FILE" ]]; then rm -f "$TAVRIN_ENGINE_PIXEL_FILE"; fi
  TAVRIN_ENGINE_PIXEL_FILE=""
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
  tavrin_stop_pixel_helper
  if [[ -n "$tavrin_engine_profile" ]]; then
    rm -rf "$tavrin_engine_profile" "$tavrin_engine_profile".*
    tavrin_engine_profile=""
  fi
}
