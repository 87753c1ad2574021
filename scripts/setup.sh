#!/usr/bin/env bash
# Installs what building and testing Tavrin needs on a fresh Debian machine.
# Does nothing when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build python3 openssl procps curl iproute2
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  googletest libstb-dev
  wine64 xvfb xauth xdotool
  chromium
  # pages and the popovers' pages show emoji, as Windows' own emoji font does
  fonts-noto-color-emoji
  # the pixel helper beside the engine: the host's compiler and X's
  # Composite, Damage, shared-memory, test-input and XFixes (selection
  # events, for the clipboard) libraries
  g++ libx11-dev libxext-dev libxcomposite-dev libxdamage-dev libxtst-dev libxfixes-dev
)
# Node may come from elsewhere (its own npm included); Debian's packages are
# installed only when the commands are missing.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

# One query for them all: every start of run.sh comes through here.
declare -A installed=()
while read -r state package; do
  if [[ "$state" == installed ]]; then installed[$package]=1; fi
done < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
  if [[ -z "${installed[$package]:-}" ]]; then missing+=("$package"); fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
fi

# The engine checks drive Debian's chromium with playwright-core, pinned by the
# lock file. playwright-core has no install step, and browser downloads are
# switched off all the same: the checks use /usr/bin/chromium only.
engine="$(cd "$(dirname "$0")/.." && pwd)/tests/engine"
if [[ ! -d "$engine/node_modules/playwright-core" ||
      "$engine/package-lock.json" -nt "$engine/node_modules/.package-lock.json" ]]; then
  echo "setup: installing the engine checks' node modules"
  (cd "$engine" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)
fi
