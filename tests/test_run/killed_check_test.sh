#!/usr/bin/env bash
# scripts/test.sh on a small project whose one test starts a Wine server in a
# prefix of its own, as a live check does, then outlives its time-out: ctest
# kills it with SIGKILL, so its own cleanup never runs. The run stops that
# server and removes the test's scratch folder all the same.
# Usage: killed_check_test.sh (from ctest, with WINEPREFIX and DISPLAY set).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d /tmp/tavrin-killed-check.XXXXXX)
cleanup() {
  local prefix
  # Servers and folders that the run under test left.
  if [[ -f "$scratch/prefixes" ]]; then
    while read -r prefix; do
      WINEPREFIX=$prefix /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
      WINEPREFIX=$prefix /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
      rm -rf "$(dirname "$prefix")"
    done <"$scratch/prefixes"
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "killed_check_test: $*" >&2
  sed 's/^/  run: /' "$scratch/out" >&2
  exit 1
}

mkdir "$scratch/project"
cat >"$scratch/project/hangs.sh" <<SCRIPT
set -e
folder=\$(mktemp -d "\${TAVRIN_TEST_SCRATCH:-/tmp}/tavrin-hangs.XXXXXX")
trap 'rm -rf "\$folder"' EXIT
mkdir "\$folder/prefix"
WINEPREFIX="\$folder/prefix" /usr/lib/wine/wineserver -p
echo "\$folder/prefix" >>"$scratch/prefixes"
sleep 600
SCRIPT
cat >"$scratch/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(killed_check NONE)
enable_testing()
add_test(NAME hangs COMMAND bash "$scratch/project/hangs.sh")
set_tests_properties(hangs PROPERTIES TIMEOUT 20)
CMAKE
cmake -S "$scratch/project" -B "$scratch/build" >/dev/null

status=0
TAVRIN_BUILD_DIR="$scratch/build" bash "$root/scripts/test.sh" >"$scratch/out" 2>&1 || status=$?
((status != 0)) || fail "the run passed with a test that outlived its time-out"
grep -q "Timeout" "$scratch/out" || fail "the test did not reach its time-out"
[[ -s "$scratch/prefixes" ]] || fail "the test started no Wine server"

# Whether a program runs with $1 as its prefix.
runs_in() {
  local pid
  for pid in $(pgrep -f wineserver || true); do
    if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$1"; then
      return 0
    fi
  done
  return 1
}
while read -r prefix; do
  ! runs_in "$prefix" || fail "the Wine server of $prefix runs on"
  [[ ! -e "$(dirname "$prefix")" ]] || fail "$(dirname "$prefix") is left behind"
done <"$scratch/prefixes"
echo "killed_check_test: the run stopped the killed test's Wine server and removed its folder"
