#!/usr/bin/env bash
# A check's own prefix (tests/fixtures/check_prefix.sh) is made from the
# test run's prefix as it was before any test ran: what the tests beside
# write there meanwhile (here a file in the user's temporary folder) is not
# linked into it, so that a file they remove during the copy cannot fail it.
# Usage: check_prefix_test.sh (from ctest, with WINEPREFIX set).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/fixtures/check_prefix.sh"
scratch=$(mktemp -d /tmp/tavrin-prefix-copy-check.XXXXXX)
temp_folders=("$WINEPREFIX"/drive_c/users/*/Temp)
written=$(mktemp "${temp_folders[0]}/beside.XXXXXX")
trap 'rm -rf "$scratch" "$written"' EXIT

run_prefix=$WINEPREFIX
check_prefix "$scratch/prefix"
status=0
[[ "$WINEPREFIX" == "$scratch/prefix" ]] || { echo "check_prefix_test: WINEPREFIX is $WINEPREFIX" >&2; status=1; }
[[ -f "$WINEPREFIX/system.reg" && -d "$WINEPREFIX/drive_c/windows" ]] ||
  { echo "check_prefix_test: the copy is not a prefix" >&2; status=1; }
copied=$WINEPREFIX/${written#"$run_prefix"/}
if [[ -e "$copied" ]]; then
  echo "check_prefix_test: a file written in the run's prefix meanwhile was linked: $copied" >&2
  status=1
fi
exit $status
