#!/usr/bin/env bash
# A build that changes nothing leaves the interface page beside the
# executable alone: scripts/run.sh builds before it starts, while other tests
# may be reading the page, and a file rewritten under a reader is missing
# for a moment.
# Usage: page_copy_test.sh (from ctest, with TAVRIN_BUILD_DIR set).
set -euo pipefail
build=$TAVRIN_BUILD_DIR
page="$build/bin/app/src"
# Each file's inode and time of last change, to the nanosecond.
files() { find "$page" -type f -printf '%p %i %C@\n' | sort; }
before=$(files)
[[ -n $before ]] || { echo "page_copy_test: no interface page in $page" >&2; exit 1; }
cmake --build "$build" --target tavrin_app_page >/dev/null
if [[ $(files) != "$before" ]]; then
  echo "page_copy_test: a build that changed nothing rewrote the interface page:" >&2
  diff <(echo "$before") <(files) >&2 || true
  exit 1
fi
echo "page_copy_test: a build that changes nothing leaves the interface page alone"
