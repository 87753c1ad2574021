#!/usr/bin/env bash
# Benchmarks the native popover under Wine: one Render of the site-information
# panel (13 rows, 360 x 420 DIP, at 96 and 144 DPI) and one frame of the
# opening animation, against the animation timer's 16 ms. Extra arguments go
# to popover_bench (the number of rounds). TAVRIN_TEST_DPI sets the prefix's
# DPI, which the animation frame uses.
source "$(dirname "$0")/bench-env.sh"

WINEDEBUG=-all "$WINE" "$build/bin/popover_bench.exe" "$@"
