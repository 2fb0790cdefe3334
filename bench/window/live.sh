#!/usr/bin/env bash
# How live the window stays on a tree whose shortcut files are slow to open
# (each open delayed, as on a network share, by bench/window/slow_open.c):
# progress positions, how often events were processed, the longest time
# without, and how fast a close in the middle of the run is answered.
#
#   bench/window/live.sh [COUNT [DELAY_US [CLOSE_AFTER_MS]]]   (default: 5000 1000 2000)
#
# ZELK_BUILD_DIR: the build folder (default build/). Runs on the offscreen
# platform unless DISPLAY is set (then on that X server).
set -euo pipefail
source "$(dirname "$0")/../common.sh"
bench_setup 1 zelk_bench_live zelk_bench_scan zelk_slow_open
count="${1:-5000}" delay="${2:-1000}" close_after="${3:-2000}"
"$build/bench/zelk_bench_scan" make "$work/Favorites" "$count"
mkdir -p "$work/out"
export ZELK_SLOW_OPEN_US="$delay"
shim="$build/bench/libzelk_slow_open.so"
echo "$count shortcuts, each open delayed by $delay us:"
LD_PRELOAD="$shim" "$build/bench/zelk_bench_live" "$work/Favorites" "$work/out"
rm -f "$work/out"/*.html
echo "closed after $close_after ms:"
LD_PRELOAD="$shim" "$build/bench/zelk_bench_live" "$work/Favorites" "$work/out" "$close_after"
