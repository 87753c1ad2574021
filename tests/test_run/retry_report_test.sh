#!/usr/bin/env bash
# scripts/ctest-with-retry.sh on a small project: a test that fails only its
# first time, one that always fails and one that passes. The output ends with
# every retried test and how it ended, and the status is ctest's: a run whose
# failures all passed on their second try passes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d /tmp/tavrin-retry-check.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "retry_report_test: $*" >&2
  sed 's/^/  run: /' "$scratch/out" >&2
  exit 1
}

mkdir "$scratch/project"
cat >"$scratch/project/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.20)
project(retry_check NONE)
enable_testing()
# Its first try leaves a mark, so only the first try fails.
add_test(NAME fails_once COMMAND sh -c "test -e mark || { touch mark; exit 1; }")
add_test(NAME fails_always COMMAND false)
add_test(NAME passes COMMAND true)
EOF
cmake -S "$scratch/project" -B "$scratch/build" >/dev/null

# ctest's arguments, the status expected, then the lines the output must end with.
run() {
  local arguments=$1 expected=$2
  shift 2
  rm -f "$scratch/build/mark"
  local status=0
  (cd "$scratch/build" && bash "$root/scripts/ctest-with-retry.sh" $arguments) \
    >"$scratch/out" 2>&1 || status=$?
  ((status == expected)) || fail "ctest-with-retry.sh $arguments ended with $status, not $expected"
  diff <(printf '%s\n' "$@") <(tail -n $# "$scratch/out") >/dev/null ||
    fail "ctest-with-retry.sh $arguments does not end with: $*"
}

run "" 8 \
  "Retried: fails_once (passed on its second try)" \
  "Retried: fails_always (failed on both tries)" \
  "2 tests were retried: 1 passed on the second try, 1 failed on both."
run "-R fails_once|passes" 0 \
  "Retried: fails_once (passed on its second try)" \
  "1 test was retried: 1 passed on the second try, 0 failed on both."
run "-R passes" 0 "No test was retried."
echo "retry_report_test: retried tests are named at the end"
