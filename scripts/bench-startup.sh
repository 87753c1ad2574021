#!/usr/bin/env bash
# Benchmarks the start of the browser: `scripts/run.sh` started a second time
# (after a first full start and close, with the same Wine prefix) until its
# interface page is drawn on the screen, against Debian's chromium drawing the
# same page in its own window (headful), started a second time with the same
# profile, on the same X display. "Drawn" is the first look at the screen that
# finds the logo of the interface page (bench/interface_drawn_probe.cc, built
# here with the host's compiler, looking every 20 ms). Each start is closed by
# ending its process (run.sh's own clean-up ends the browser, its engine and
# the Wine server it started) and waited for before the next one. Usage:
# bench-startup.sh [STARTS] (second starts of each, 3 by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TAVRIN_BUILD_DIR:-$root/build}"
starts=${1:-3}
bash "$root/scripts/build.sh" tavrin_run >/dev/null
source "$root/scripts/wine-env.sh"
work=$(mktemp -d /tmp/tavrin-bench-startup.XXXXXX)
running=""
stop_running() {
  if [[ -n "$running" ]]; then
    kill "$running" 2>/dev/null || true
    wait "$running" 2>/dev/null || true
  fi
  running=""
}
trap 'stop_running; tavrin_wine_cleanup; rm -rf "$work"' EXIT
# A display of the benchmark's own, so that nothing else on it shows a logo.
unset DISPLAY
tavrin_display
g++ -O2 -std=c++20 -o "$work/probe" "$root/bench/interface_drawn_probe.cc" -lX11

# Starts the command given, waits until the interface is drawn, sets
# $seconds to the time that took, and closes it.
seconds=""
start_until_drawn() {
  if timeout 2 "$work/probe"; then
    echo "bench-startup: the screen shows the logo before the start" >&2
    return 1
  fi
  local begin end
  begin=$(date +%s.%N)
  "$@" >>"$work/starts.log" 2>&1 </dev/null &
  running=$!
  # A guard against a start that never draws, not a measure.
  if ! timeout 600 "$work/probe"; then
    echo "bench-startup: nothing drawn: $*" >&2
    tail -n 20 "$work/starts.log" >&2
    return 1
  fi
  end=$(date +%s.%N)
  stop_running
  seconds=$(awk -v begin="$begin" -v end="$end" 'BEGIN { printf "%.1f", end - begin }')
}
# Prints $1 with the times of the second starts of the command after it.
second_starts() {
  local what=$1 figures=()
  shift
  start_until_drawn "$@"
  for _ in $(seq "$starts"); do
    start_until_drawn "$@"
    figures+=("$seconds")
  done
  printf '%-41s%s s\n' "$what" "${figures[*]}"
}

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
TAVRIN_RUN_PREFIX="$work/prefix" second_starts "Tavrin (scripts/run.sh), second start" \
  bash "$root/scripts/run.sh"
second_starts "headful chromium, second start" \
  /usr/bin/chromium --no-sandbox --disable-gpu --no-first-run --no-default-browser-check \
  --disable-background-networking --disable-component-update --disable-sync \
  --disable-default-apps --disable-extensions --window-position=0,0 --window-size=1280,800 \
  --user-data-dir="$work/headful-profile" --app="file://$build/bin/app/src/index.html"
echo "machine afterwards: load $(cut -d' ' -f1-3 /proc/loadavg)"
