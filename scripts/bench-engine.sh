#!/usr/bin/env bash
# Benchmarks the engine behind the browser, side by side with Debian's
# chromium drawing its own window (headful) on the same X display:
# - engine_bench: "hello" round trips per second from real JavaScript in the
#   interface page (against the same query through the simulated router,
#   bridge_bench), frames painted per second at 1280x800 while the page
#   animates and while it scrolls, and the time from a load asked for to its
#   page painted (a small and a heavy page);
# - headful_chromium.mjs: the same page's frames and loads in headful
#   chromium;
# - the memory (proportional set size, at its highest) of each whole process
#   tree: Tavrin's Wine processes and its engine's chromium processes, and
#   the headful chromium's processes;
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
stop_headful() {
  if [[ -n "$headful_pid" ]]; then kill "$headful_pid" 2>/dev/null || true; fi
  wait "$headful_pid" 2>/dev/null || true
}
trap 'stop_headful; tavrin_stop_engine; tavrin_bench_cleanup' EXIT

start_fixture "$work/ready" python3 "$root/tests/engine/fixture_server.py" \
  --ready-file "$work/ready" --root "$root/bench/engine_page"
read -r port _ <"$work/ready"
page="http://127.0.0.1:$port/index.html"
rounds=${1:-2000}
tavrin_start_engine "$work"

# Pss in kB of the processes whose pids are given, summed.
pss_of() {
  local total=0 pid value
  for pid in "$@"; do
    value=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || true)
    total=$((total + ${value:-0}))
  done
  echo "$total"
}
# Writes to $1, every half second until killed, the highest Pss seen of the
# processes that the command in $2 lists.
sample_memory() {
  local out=$1 list=$2 highest=0 now
  echo 0 >"$out"
  while :; do
    now=$(pss_of $($list || true) || true)
    if ((${now:-0} > highest)); then
      highest=$now
      echo "$highest" >"$out"
    fi
    sleep 0.5
  done
}
tavrin_processes() {
  pgrep -f -- "--user-data-dir=$tavrin_engine_profile" || true
  local helper
  for helper in "$tavrin_pixel_helper_pid" "$tavrin_engine_xvfb"; do
    if [[ -n "$helper" ]]; then echo "$helper"; fi
  done
  local pid
  for pid in $(pgrep -u "$(id -u)"); do
    if grep -qz "^WINEPREFIX=$WINEPREFIX\$" "/proc/$pid/environ" 2>/dev/null; then echo "$pid"; fi
  done
}

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "simulated router:"
"$WINE" "$build/bin/bridge_bench.exe" 2000 | grep '^hello (interface)'
# engine_bench with the engine started, then its memory. Further arguments
# go to engine_bench after the round trips.
bench_tavrin() {
  sample_memory "$work/tavrin.pss" tavrin_processes &
  local sampler=$!
  "$WINE" "$build/bin/engine_bench.exe" "$TAVRIN_ENGINE_URL" "$page" "$rounds" "$@"
  kill "$sampler"
  printf '%-41s%10d MB\n' "memory, the whole process tree" $(($(cat "$work/tavrin.pss") / 1024))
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
node "$root/bench/headful_chromium.mjs" "ws://127.0.0.1:$headful_port$headful_path" "$page"
kill "$sampler"
printf '%-41s%10d MB\n' "memory, the whole process tree" $(($(cat "$work/headful.pss") / 1024))
stop_headful

echo "one frame's way to pixels in Tavrin (the heavy page):"
"$WINE" "$build/bin/frame_bench.exe" "$(winepath_of "$work/frame.jpg")"
