#!/usr/bin/env bash
# Runs ctest in the current folder with the arguments given, and runs a test
# that fails once more. A retry must never hide a test that fails now and
# then, so the output ends with every test that needed one: a line
# "Retried: NAME (...)" each and a count. The status is ctest's: a test that
# passed on its second try does not fail the run.
set -euo pipefail
log=$(mktemp /tmp/tavrin-ctest-log.XXXXXX)
trap 'rm -f "$log"' EXIT

status=0
ctest --repeat until-pass:2 "$@" 2>&1 | tee "$log" || status=$?

# ctest prints a line per try, "[i/n ]Test #k: NAME ....   Passed  1.0 sec"
# or with "***Failed", "***Timeout" and the like; a test with more than one
# line was retried, and its last line tells how it ended.
awk '
  match($0, /^ *([0-9]+\/[0-9]+ +)?Test +#[0-9]+: [^ ]+ /) {
    line = substr($0, RSTART, RLENGTH)
    sub(/^ *([0-9]+\/[0-9]+ +)?Test +#[0-9]+: /, "", line)
    name = line
    sub(/ $/, "", name)
    if (!(name in tries)) order[++count] = name
    tries[name]++
    passed[name] = ($0 ~ /\.\.\. +Passed +[0-9.]+ sec/)
  }
  END {
    for (i = 1; i <= count; i++) {
      name = order[i]
      if (tries[name] < 2) continue
      retried++
      if (passed[name]) {
        print "Retried: " name " (passed on its second try)"
        recovered++
      } else {
        print "Retried: " name " (failed on both tries)"
      }
    }
    if (retried) {
      printf "%d test%s retried: %d passed on the second try, %d failed on both.\n",
             retried, retried == 1 ? " was" : "s were", recovered, retried - recovered
    } else {
      print "No test was retried."
    }
  }' "$log"
exit "$status"
