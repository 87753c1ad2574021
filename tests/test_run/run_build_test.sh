#!/usr/bin/env bash
# scripts/run.sh builds what it runs and nothing more: it asks the build for
# the target tavrin_run alone, and that target brings the product and the
# script's helper, with no test among them.
# Usage: run_build_test.sh (from ctest, with TAVRIN_BUILD_DIR set).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$TAVRIN_BUILD_DIR
scratch=$(mktemp -d /tmp/tavrin-run-build.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "run_build: $*" >&2
  exit 1
}

# What run.sh asks the build for: a cmake on the path that notes its
# arguments and fails, so that nothing starts.
mkdir "$scratch/bin"
cat >"$scratch/bin/cmake" <<'STUB'
#!/usr/bin/env bash
printf '%s\n' "$@" >"$TAVRIN_CMAKE_ARGS"
exit 3
STUB
chmod +x "$scratch/bin/cmake"
status=0
PATH="$scratch/bin:$PATH" TAVRIN_CMAKE_ARGS="$scratch/cmake.args" \
  bash "$root/scripts/run.sh" </dev/null >"$scratch/run.out" 2>&1 || status=$?
((status == 3)) || fail "run.sh did not stop at its build (status $status): $(cat "$scratch/run.out")"
asked=$(paste -sd ' ' "$scratch/cmake.args")
[[ "$asked" == "--build $build --target tavrin_run" ]] || fail "run.sh asked the build for: $asked"

# What the target brings: the product and the helper, and nothing built
# for a test anywhere below them.
direct=$(ninja -C "$build" -t query tavrin_run | sed -n '/input:/,/outputs:/p')
for needed in bin/tavrin.exe bin/tavrin.dll tavrin_app_page tools/running_browser_check.exe; do
  grep -qx " *$needed" <<<"$direct" || fail "tavrin_run does not build $needed"
done
if ninja -C "$build" -t inputs tavrin_run | grep -E '_test\.(cc|exe)$|live_driver|llama_server'; then
  fail "tavrin_run builds tests"
fi
echo "run_build: run.sh builds tavrin_run, which holds the product and no test"
