#!/usr/bin/env bash
# Builds everything and runs every test under Wine, in a throwaway prefix.
# Extra arguments go to ctest (for example -R json).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# The tests run in a network of their own, loopback only, where outgoing
# connections take ports as on Windows, 49152 to 65535. Linux gives 32768 to
# 60999, which covers half of the ports from which the local model server's
# is chosen, and under Wine a listening socket cannot take a port that a
# closed connection still holds: a test's model server would now and then
# end at once. The network also keeps the tests' ports apart from anything
# else running on the machine. The script runs itself again in that network
# once it has built (TAVRIN_TEST_NETWORK says which network it runs in).
if [[ -z "${TAVRIN_TEST_NETWORK:-}" ]]; then
  bash "$root/scripts/build.sh"
  if unshare --net true 2>/dev/null; then
    TAVRIN_TEST_NETWORK=private exec unshare --net bash "$0" "$@"
  fi
  echo "test: no network of the tests' own (unshare --net failed); a test's model server" \
    "may now and then find its port taken" >&2
  export TAVRIN_TEST_NETWORK=shared
elif [[ $TAVRIN_TEST_NETWORK == private ]]; then
  ip link set lo up
  echo "49152 65535" >/proc/sys/net/ipv4/ip_local_port_range
fi
export TAVRIN_TEST_NETWORK

source "$root/scripts/wine-env.sh"
WINEPREFIX=$(mktemp -d /tmp/tavrin-test-prefix.XXXXXX)
export WINEPREFIX
# The checks that start Wine in prefixes of their own (the live checks) keep
# their scratch folders in this one. A check that ctest ends at its time-out
# is killed with SIGKILL, its own cleanup never runs, and its prefix's Wine
# server, a daemon outside the killed processes, would run on for good: the
# run stops every prefix's server left here and removes the folder.
TAVRIN_TEST_SCRATCH=$(mktemp -d /tmp/tavrin-test-scratch.XXXXXX)
export TAVRIN_TEST_SCRATCH
cleanup() {
  local prefix
  for prefix in "$TAVRIN_TEST_SCRATCH"/*/prefix; do
    if [[ -d "$prefix" ]]; then
      WINEPREFIX=$prefix "$WINESERVER" -k >/dev/null 2>&1 || true
      WINEPREFIX=$prefix "$WINESERVER" -w >/dev/null 2>&1 || true
    fi
  done
  rm -rf "$TAVRIN_TEST_SCRATCH"
  tavrin_wine_cleanup
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

tavrin_display
tavrin_wine_prefix
tavrin_wine_user_folders_inside
tavrin_wineserver
# The prefix as it is before any test runs, its files linked: the checks
# that run Wine in prefixes of their own make them from it
# (tests/fixtures/check_prefix.sh).
TAVRIN_TEST_CLEAN_PREFIX=$TAVRIN_TEST_SCRATCH/clean-prefix
cp -al "$WINEPREFIX" "$TAVRIN_TEST_CLEAN_PREFIX"
export TAVRIN_TEST_CLEAN_PREFIX

cd "${TAVRIN_BUILD_DIR:-$root/build}"
# A failed test is run once more, so that one odd failure does not fail the
# run; the failed attempt stays in the output, and the run ends with the name
# of every test that was retried, so that a test that fails now and then is
# seen (ctest-with-retry.sh).
bash "$root/scripts/ctest-with-retry.sh" --output-on-failure -j "$(nproc)" "$@"
