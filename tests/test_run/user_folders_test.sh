#!/usr/bin/env bash
# The test run's prefix has user folders of its own: Wine's links from them
# to the home folder are gone, so that a test's download (saved in the
# user's Downloads folder) stays in the prefix. The folders are there, as
# the programs that save into them expect.
# Usage: user_folders_test.sh (from ctest, with WINEPREFIX set).
set -euo pipefail
users="$WINEPREFIX/drive_c/users"
status=0
for folder in "$users"/*/Downloads "$users"/*/Documents "$users"/*/Desktop; do
  if [[ -L "$folder" || ! -d "$folder" ]]; then
    echo "user_folders_test: $folder is not a folder of the prefix (-> $(readlink "$folder"))" >&2
    status=1
  fi
done
exit $status
