#!/usr/bin/env bash
# Benchmarks the engine behind the browser, side by side with Debian's
# chromium drawing its own window (headful) on the same X display:
# - engine_bench: "hello" round trips per second from real JavaScript in the
#   interface page (against the same query through the simulated router,
#   bridge_bench), frames painted per second at 1280x800 while the page
#   animates and while it scrolls, and the time from a load asked for to its
#   page drawn on the screen (a small and a heavy page);
# - headful_chromium.mjs: the same page's frames and loads in headful
#   chromium, its page at the same 1280x800;
# - both loads timed alike by page_drawn_probe (bench/page_drawn_probe.cc,
#   built here with the host's compiler): from the request that each sends
#   just before it asks for the load, to the screen showing the square the
#   page draws at its centre once its whole document is there;
# - devtools_binding.mjs: the same "hello" round trips between the page and
#   a bare DevTools client instead of Tavrin, with the same engine;
# - the memory (proportional set size, at its highest) of each whole process
#   tree: Tavrin's Wine processes and its engine's chromium processes (with
#   the pixel path's X display and helper), and the headful chromium's
#   processes, each process once;
# - engine_bench again with the pages painted from the engine's own windows
#   (headful chromium on an X display of its own, through the pixel helper:
#   TAVRIN_ENGINE_PIXELS, scripts/engine-chromium.sh), the path run.sh takes;
# - frame_bench: the steps of one frame (the heavy page, captured from
#   chromium as JPEG at 1280x800) from its message to pixels.
# Starts its own chromiums (scripts/engine-chromium.sh) and a loopback server
# for the benchmark's pages. Extra arguments go to engine_bench (the number
# of round trips).
source "$(dirname "$0")/bench-env.sh"
source "$root/scripts/engine-chromium.sh"
source "$root/tests/fixtures/fixture_process.sh"
headful_pid=""
probe_pid=""
stop_headful() {
  if [[ -n "$headful_pid" ]]; then kill "$headful_pid" 2>/dev/null || true; fi
  wait "$headful_pid" 2>/dev/null || true
}
stop_probe() {
  if [[ -n "$probe_pid" ]]; then kill "$probe_pid" 2>/dev/null || true; fi
  wait "$probe_pid" 2>/dev/null || true
}
trap 'stop_probe; stop_headful; tavrin_stop_engine; tavrin_bench_cleanup' EXIT

start_fixture "$work/ready" python3 "$root/tests/engine/fixture_server.py" \
  --ready-file "$work/ready" --root "$root/bench/engine_page"
read -r port _ <"$work/ready"
page="http://127.0.0.1:$port/index.html"
rounds=${1:-2000}
g++ -O2 -std=c++20 -o "$work/page_drawn_probe" "$root/bench/page_drawn_probe.cc" -lX11 -lXdamage
"$work/page_drawn_probe" "$work/probe.port" &
probe_pid=$!
for _ in $(seq 100); do [[ -s "$work/probe.port" ]] && break; sleep 0.1; done
read -r probe_port <"$work/probe.port"
tavrin_start_engine "$work"

# Writes to $1, every half second until killed, the highest Pss (kB) seen
# of the processes that the commands after it list: the sum, then each
# command's part. A process is counted once, in the part of the first
# command that lists it.
sample_memory() {
  local out=$1 highest=0
  shift
  echo 0 >"$out"
  while :; do
    local -A seen=()
    local parts=() total=0 list pid part value
    for list in "$@"; do
      part=0
      for pid in $($list || true); do
        if [[ -n "${seen[$pid]:-}" ]]; then continue; fi
        seen[$pid]=1
        value=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || true)
        part=$((part + ${value:-0}))
      done
      parts+=("$part")
      total=$((total + part))
    done
    if ((total > highest)); then
      highest=$total
      echo "$total ${parts[*]}" >"$out"
    fi
    sleep 0.5
  done
}
# Prints the highest memory that sample_memory wrote to $1, with the names of
# its parts after it.
print_memory() {
  local kb
  read -r -a kb <"$1"
  shift
  printf '%-41s%10d MB\n' "memory, the whole process tree" $((kb[0] / 1024))
  local i=1 name
  for name in "$@"; do
    printf '%-41s%10d MB\n' "  of it $name" $((kb[i] / 1024))
    i=$((i + 1))
  done
}
engine_processes() { pgrep -f -- "--user-data-dir=$tavrin_engine_profile" || true; }
engine_display_processes() {
  local helper
  for helper in "$tavrin_pixel_helper_pid" "$tavrin_engine_xvfb"; do
    if [[ -n "$helper" ]]; then echo "$helper"; fi
  done
}
# Wine's processes of the benchmark's prefix (Tavrin's, the Wine server's
# and Wine's own programs'); the engine started from it inherits its
# WINEPREFIX, but is no Wine process. Only processes whose command line
# names a program (.exe) or the Wine server are looked into: reading every
# process's environment took seconds per sample on a busy machine.
wine_processes() {
  local pid
  for pid in $(pgrep -u "$(id -u)" -f '\.exe|wineserver'); do
    if grep -qz "^WINEPREFIX=$WINEPREFIX\$" "/proc/$pid/environ" 2>/dev/null &&
       [[ "$(readlink "/proc/$pid/exe" 2>/dev/null)" == */wine* ]]; then
      echo "$pid"
    fi
  done
}

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "simulated router:"
"$WINE" "$build/bin/bridge_bench.exe" 2000 | grep '^hello (interface)'
# engine_bench with the engine started, then its memory. Further arguments
# go to engine_bench after the round trips.
# The same round trips as a bare DevTools client makes them, with the same
# engine, then its memory.
bench_tavrin() {
  sample_memory "$work/tavrin.pss" engine_processes engine_display_processes wine_processes &
  local sampler=$!
  "$WINE" "$build/bin/engine_bench.exe" "$TAVRIN_ENGINE_URL" "$page" "$probe_port" "$rounds" "$@"
  kill "$sampler"
  node "$root/bench/devtools_binding.mjs" "$TAVRIN_ENGINE_URL" "$page" "$rounds"
  print_memory "$work/tavrin.pss" "the engine's chromium" "the engine's X display, pixel helper" \
    "Wine (Tavrin, Wine's own programs)"
}
echo "Tavrin with the engine ($(/usr/bin/chromium --version 2>/dev/null), headless, screencast):"
bench_tavrin

# One frame as the engine sends it: the heavy page at 1280x800.
node --input-type=module -e "
  import { DevTools } from '$root/tests/live/cdp.mjs';
  import { writeFileSync } from 'node:fs';
  const devtools = await DevTools.connect(process.env.TAVRIN_ENGINE_URL);
  const { targetId } = await devtools.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await devtools.attach('a page', (info) => info.targetId === targetId);
  await devtools.send('Page.enable', {}, sessionId);
  await devtools.send('Emulation.setDeviceMetricsOverride',
    { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false }, sessionId);
  const loaded = devtools.nextEvent(sessionId, (event) => event.method === 'Page.loadEventFired');
  await devtools.send('Page.navigate', { url: 'http://127.0.0.1:$port/heavy.html' }, sessionId);
  await loaded;
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const { data } = await devtools.send('Page.captureScreenshot', { format: 'jpeg', quality: 90 },
                                       sessionId);
  writeFileSync('$work/frame.jpg', Buffer.from(data, 'base64'));
  devtools.close();"
tavrin_stop_engine

echo "Tavrin with the engine headful, its windows' pixels through the pixel helper:"
TAVRIN_ENGINE_PIXELS=1 tavrin_start_engine "$work"
if [[ -z "$TAVRIN_ENGINE_PIXEL_FILE" ]]; then
  echo "bench-engine: no pixel path without the pixel helper" >&2
  exit 1
fi
bench_tavrin "$(winepath_of "$TAVRIN_ENGINE_PIXEL_FILE")"
tavrin_stop_engine

echo "headful chromium on the same display:"
profile=$(mktemp -d "$work/headful.XXXXXX")
/usr/bin/chromium --no-sandbox --disable-gpu --no-first-run --no-default-browser-check \
  --disable-background-networking --disable-component-update --disable-sync \
  --disable-default-apps --disable-extensions --window-position=0,0 --window-size=1280,800 \
  --remote-debugging-address=127.0.0.1 --remote-debugging-port=0 \
  --user-data-dir="$profile" --app=about:blank >"$profile.log" 2>&1 </dev/null &
headful_pid=$!
for _ in $(seq 600); do [[ -s "$profile/DevToolsActivePort" ]] && break; sleep 0.1; done
{ read -r headful_port && read -r headful_path; } <"$profile/DevToolsActivePort" || true
headful_processes() { pgrep -f -- "--user-data-dir=$profile" || true; }
sample_memory "$work/headful.pss" headful_processes &
sampler=$!
node "$root/bench/headful_chromium.mjs" "ws://127.0.0.1:$headful_port$headful_path" "$page" \
  "$probe_port"
kill "$sampler"
print_memory "$work/headful.pss"
stop_headful

echo "one frame's way to pixels in Tavrin (the heavy page):"
"$WINE" "$build/bin/frame_bench.exe" "$(winepath_of "$work/frame.jpg")"
