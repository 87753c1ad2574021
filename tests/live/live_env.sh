# Sourced by the live checks: a scratch folder, a Wine prefix of the check's
# own, and scripts/run.sh started in it as a user starts it.

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/fixtures/check_prefix.sh"
# In the test run's scratch folder, which the run clears of what a check
# killed at its time-out leaves (scripts/test.sh).
scratch=$(mktemp -d "${TAVRIN_TEST_SCRATCH:-/tmp}/tavrin-live.XXXXXX")
run_pid=""
live_cleanup_extra=()
live_cleanup_wineserver=""

live_cleanup() {
  if [[ -n "$run_pid" ]]; then
    kill "$run_pid" 2>/dev/null || true
    wait "$run_pid" 2>/dev/null || true
  fi
  local pid
  for pid in "${live_cleanup_extra[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [[ -n "$live_cleanup_wineserver" ]]; then
    /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap live_cleanup EXIT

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

# An X display of the check's own: the keys and clicks it sends and the
# pixels it reads are Tavrin's alone, with no other test's window over it,
# and no other prefix's desktop asks for the clipboard after each copy.
live_display() {
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" \
    </dev/null >/dev/null 2>&1 &
  live_cleanup_extra+=($!)
  wait_until "the check's X display" test -s "$scratch/display"
  export DISPLAY=":$(head -n 1 "$scratch/display")"
}
live_display

# Starts a loopback fixture server of the engine checks (fixture_server.py)
# named $1, with the server's further arguments; sets server_port.
live_start_server() {
  local name=$1
  shift
  python3 "$root/tests/engine/fixture_server.py" --ready-file "$scratch/$name.ready" \
    --max-seconds 900 "$@" </dev/null >/dev/null 2>&1 &
  live_cleanup_extra+=($!)
  wait_until "the $name fixture server" test -s "$scratch/$name.ready"
  read -r server_port _ <"$scratch/$name.ready"
}

# The prefix: the test run's own, set up already.
live_prefix() { check_prefix "$scratch/prefix"; }

# Starts run.sh with the arguments given, in the background, and waits for
# the chromium it names; sets run_pid, engine_profile and TAVRIN_ENGINE_URL.
live_start_run() {
  TAVRIN_RUN_PREFIX="$WINEPREFIX" bash "$root/scripts/run.sh" "$@" \
    </dev/null >"$scratch/run.out" 2>&1 &
  run_pid=$!
  wait_until "run.sh to start chromium" grep -q '^run: engine chromium' "$scratch/run.out"
  engine_profile=$(sed -n 's/^run: engine chromium [0-9]*, profile //p' "$scratch/run.out")
  local port path
  wait_until "chromium's endpoint" test -s "$engine_profile/DevToolsActivePort"
  { read -r port && read -r path; } <"$engine_profile/DevToolsActivePort" || true
  export TAVRIN_ENGINE_URL="ws://127.0.0.1:$port$path"
}

# Waits for run.sh to end with status $1, and for its chromium, the
# chromium's profile and its pixel helper to be gone.
live_expect_run_end() {
  local expected=$1 status=0
  run_ended() { ! kill -0 "$run_pid" 2>/dev/null; }
  wait_until "run.sh to end" run_ended
  wait "$run_pid" || status=$?
  run_pid=""
  ((status == expected)) || fail "run.sh ended with $status, not $expected"
  browser_gone() { ! pgrep -f -- "--user-data-dir=$engine_profile" >/dev/null; }
  wait_until "run.sh's chromium to stop" browser_gone
  [[ ! -e "$engine_profile" ]] || fail "run.sh left chromium's profile behind"
  ! pgrep -f -- "$(basename "$engine_profile").pixels" >/dev/null ||
    fail "run.sh left the pixel helper running"
}

# Runs the node checks in $1 against the running Tavrin, then closes its
# main window, as a user would, and waits for run.sh and its chromium to
# end; $2 is the driver.
live_check_then_close() {
  local checks=$1 driver=$2 status=0
  (cd "$here" && node --test "$checks") || status=$?
  ((status == 0)) || fail "the checks of $checks failed"
  "$root/scripts/wine-run" "$driver" close || fail "Tavrin's main window is gone early"
  live_expect_run_end 0
}
