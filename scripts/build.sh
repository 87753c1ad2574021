#!/usr/bin/env bash
# Configures and builds into build/ (the product lands in build/bin): the
# targets named as arguments, else everything. TAVRIN_BUILD_DIR names another
# build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build="${TAVRIN_BUILD_DIR:-$root/build}"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-w64-x86_64.cmake"
fi
targets=()
if (($#)); then targets=(--target "$@"); fi
cmake --build "$build" "${targets[@]}"
