#!/usr/bin/env bash
# Starts of the engine that scripts/engine-chromium.sh makes with its
# windows' pixels (TAVRIN_ENGINE_PIXELS):
# - with the pixel helper: headful, with the helper's file, none of
#   chromium's own address bar pages beside the page's window, and the
#   pointer off every window;
# - with a helper that cannot start: at once all the same, headless, with no
#   pixel file (so the runtime paints its screencast), the reason said, and
#   the helper and its X display gone.
# Usage: engine_start_test.sh (from ctest, natively, TAVRIN_BUILD_DIR set).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/engine-chromium.sh"
build=${TAVRIN_BUILD_DIR:-$root/build}
scratch=$(mktemp -d /tmp/tavrin-engine-start.XXXXXX)
trap 'tavrin_stop_engine; rm -rf "$scratch"' EXIT

failures=0
fail() {
  echo "engine_start_test: $1: $2" >&2
  failures=$((failures + 1))
}
devtools() { curl -s "$@" "http://127.0.0.1:$(head -n1 "$tavrin_engine_profile/DevToolsActivePort")/json/$what"; }

name="with the pixel helper"
if TAVRIN_BUILD_DIR=$build TAVRIN_ENGINE_PIXELS=1 tavrin_start_engine "$scratch"; then
  [[ -s "$TAVRIN_ENGINE_PIXEL_FILE" ]] || fail "$name" "no pixel file"
  what=version devtools | grep -q HeadlessChrome && fail "$name" "headless"
  # A page's window, as the runtime opens one.
  what="new?about:blank" devtools -X PUT >/dev/null
  targets=$(what=list devtools)
  grep -q '"type": "page"' <<<"$targets" || fail "$name" "no page: $targets"
  if grep -q '"type": "browser_ui"' <<<"$targets"; then
    fail "$name" "chromium's own interface pages: $(grep '"url"' <<<"$targets")"
  fi
  # The engine's pointer rests off every window, in the screen's far corner:
  # over a page's window, that page would take it for the user's.
  pointer=$(DISPLAY=$tavrin_engine_display xdotool getmouselocation --shell | grep '^[XY]=' |
    tr '\n' ' ')
  [[ $pointer == "X=$((${tavrin_engine_screen%x*} - 1)) Y=$((${tavrin_engine_screen#*x} - 1)) " ]] ||
    fail "$name" "the pointer rests at $pointer"
  tavrin_stop_engine
else
  fail "$name" "the engine did not start"
fi

# Each case: a name, then the helper's script ("" for no helper at all),
# then what the message must say.
cases=(
  "no helper built" "" "pixel helper did not start"
  "helper that fails" $'#!/bin/sh\necho "pixel helper: the display lacks Composite" >&2\nexit 1' \
    "the display lacks Composite"
  "helper that never makes its file" $'#!/bin/sh\nexec sleep 600' "pixel helper did not start"
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  name=${cases[i]} script=${cases[i + 1]} said=${cases[i + 2]}
  helper_build="$scratch/build$i"
  mkdir -p "$helper_build/pixel_helper"
  if [[ -n "$script" ]]; then
    printf '%s\n' "$script" >"$helper_build/pixel_helper/tavrin_pixel_helper"
    chmod +x "$helper_build/pixel_helper/tavrin_pixel_helper"
  fi
  if ! TAVRIN_BUILD_DIR=$helper_build TAVRIN_ENGINE_PIXELS=1 tavrin_start_engine "$scratch" \
      2>"$scratch/err$i"; then
    fail "$name" "the engine did not start: $(cat "$scratch/err$i")"
    continue
  fi
  grep -qF "$said" "$scratch/err$i" || fail "$name" "no '$said' in: $(cat "$scratch/err$i")"
  [[ -z "$TAVRIN_ENGINE_PIXEL_FILE" ]] || fail "$name" "a pixel file: $TAVRIN_ENGINE_PIXEL_FILE"
  what=version devtools | grep -q HeadlessChrome || fail "$name" "not headless"
  # The helper's X display and the helper (the one that hangs is a sleep).
  if left=$(pgrep -l -P $$ -x 'Xvfb|sleep'); then
    fail "$name" "still running: $left"
  fi
  tavrin_stop_engine
done
exit $((failures > 0))
