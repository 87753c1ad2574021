#!/usr/bin/env bash
# Ctrl-C on scripts/run.sh while Tavrin runs, and a kill: run.sh ends with
# 128 plus the signal's number, and Tavrin and the chromium it started end
# with it, even when the prefix's Wine server ran before run.sh and stays,
# and when the kill comes twice.
# Usage: interrupt_test.sh LIVE_DRIVER_EXE (from ctest, with WINEPREFIX,
# DISPLAY and TAVRIN_BUILD_DIR set).
set -euo pipefail
source "$(dirname "$0")/live_env.sh"
driver=$1

live_prefix
source "$root/scripts/wine-env.sh"
tavrin_wineserver
live_cleanup_wineserver=1

main_window() { "$root/scripts/wine-run" "$driver" window >/dev/null 2>&1; }

# The signal, to whom, run.sh's status, and whether it comes again a tenth
# of a second later, while run.sh is stopping Tavrin and chromium.
while read -r signal target status again; do
  # Job control gives run.sh a process group of its own, as a terminal gives
  # its foreground command, with SIGINT not ignored.
  set -m
  live_start_run
  set +m
  wait_until "Tavrin's main window" main_window
  if [[ $target == group ]]; then kill "-$signal" -- "-$run_pid"; else kill "-$signal" "$run_pid"; fi
  if [[ $again == again ]]; then
    sleep 0.1
    kill "-$signal" "$run_pid" 2>/dev/null || true
  fi
  live_expect_run_end "$status"
  main_window && fail "Tavrin still runs after SIG$signal"
  echo "live: SIG$signal ended run.sh, Tavrin and chromium"
done <<'CASES'
INT group 130 once
TERM script 143 once
TERM script 143 again
CASES
