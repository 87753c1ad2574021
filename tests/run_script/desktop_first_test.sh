#!/usr/bin/env bash
# A start of `scripts/run.sh` that has to start the prefix's Wine server
# starts Wine's services and desktop first, and the engine's X display beside
# them, not after it: Wine takes seconds before any program runs, and the
# display more than a second. An Xvfb of the check's own, first on the PATH,
# waits for a Wine program of the prefix before it becomes the real one; run
# in the other order, no Wine program starts while run.sh waits for the
# display, and run.sh gives up on it ("the pixel helper did not start").
# Usage: desktop_first_test.sh (from ctest, with WINEPREFIX, DISPLAY and
# TAVRIN_BUILD_DIR set).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/fixtures/check_prefix.sh"

scratch=$(mktemp -d /tmp/tavrin-desktop-first.XXXXXX)
run_pid=""
cleanup() {
  if [[ -n "$run_pid" ]]; then
    kill "$run_pid" 2>/dev/null || true
    wait "$run_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "desktop_first_test: $*" >&2
  if [[ -f "$scratch/run.out" ]]; then sed 's/^/  run.sh: /' "$scratch/run.out" >&2; fi
  exit 1
}

# The prefix: the test run's own, set up already. No Wine server runs for
# it, so run.sh starts one.
prefix="$scratch/prefix"
check_prefix "$prefix"

mkdir "$scratch/bin"
cat >"$scratch/bin/Xvfb" <<EOF
#!/usr/bin/env bash
# Waits for a Wine program of the prefix (named *.exe, unlike its server),
# says so, then becomes the real Xvfb.
while :; do
  for pid in \$(pgrep -u "\$(id -u)" '\\.exe\$'); do
    if { tr '\\0' '\\n' <"/proc/\$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix"; then
      echo wine >"$scratch/wine-first"
      exec /usr/bin/Xvfb "\$@"
    fi
  done
  sleep 0.05
done
EOF
chmod +x "$scratch/bin/Xvfb"

PATH="$scratch/bin:$PATH" TAVRIN_RUN_PREFIX="$prefix" bash "$root/scripts/run.sh" \
  </dev/null >"$scratch/run.out" 2>&1 &
run_pid=$!
# Until the engine's display has started, run.sh has given up on it or ended
# (the bound only guards against a run that hangs).
for _ in $(seq 1200); do
  [[ -s "$scratch/wine-first" ]] && break
  grep -q 'did not start' "$scratch/run.out" && break
  kill -0 "$run_pid" 2>/dev/null || break
  sleep 0.1
done
[[ -s "$scratch/wine-first" ]] ||
  fail "the engine's display was started before Wine's programs (or never)"
kill "$run_pid"
wait "$run_pid" || true
run_pid=""
echo "desktop_first_test: Wine's start was under way when the engine's display started"
