#!/usr/bin/env bash
# How live the window stays on a slow Favorites tree, as on a network share:
# bench/window/slow_open.c delays every listing, attribute query and open in
# the tree. Three cases on the same tree:
#   a whole run: the longest time without events, the scan's and the run's
#     seconds, the progress positions;
#   the exit command EXIT_AFTER_MS into the scan: the time until the program's
#     part has ended (the event loop returned, the run's thread waited for at
#     most 200 ms), whether a page was written, whether the settings were saved;
#   the same with a folder "stall" whose listing stalls 10 s, the exit command
#     EXIT_AFTER_MS into the stall.
#
#   bench/window/live.sh [COUNT [DELAY_US [EXIT_AFTER_MS]]]   (default: 5000 1000 1000)
#
# ZELK_BUILD_DIR: the build folder (default build/). Runs on the offscreen
# platform unless DISPLAY is set (then on that X server).
set -euo pipefail
source "$(dirname "$0")/../common.sh"
bench_setup 1 zelk_bench_live zelk_bench_scan zelk_slow_open
count="${1:-5000}" delay="${2:-1000}" exit_after="${3:-1000}"
tree="$work/Favorites"
"$build/bench/zelk_bench_scan" make "$tree" "$count"
# The folder whose listing stalls in the last case (in the tree in all three).
mkdir -p "$tree/stall"
for i in 1 2 3; do
  printf '[InternetShortcut]\r\nURL=http://example.com/stall/%d\r\n' "$i" > "$tree/stall/stall $i.url"
done
mkdir -p "$work/out"
export ZELK_SLOW_ROOT="$tree" ZELK_SLOW_US="$delay"
shim="$build/bench/libzelk_slow_open.so"
live="$build/bench/zelk_bench_live"

echo "whole run, $count shortcuts, each call in the tree delayed by $delay us:"
LD_PRELOAD="$shim" "$live" "$tree" "$work/out"
rm -f "$work/out"/*

echo "exit command $exit_after ms into the scan:"
LD_PRELOAD="$shim" "$live" "$tree" "$work/out" "$exit_after"
rm -f "$work/out"/*

echo "exit command $exit_after ms into a listing stalled 10 s:"
ZELK_SLOW_STALL_MS=10000 ZELK_SLOW_STALL_MARK="$work/stalled" \
  LD_PRELOAD="$shim" "$live" "$tree" "$work/out" "$exit_after" "$work/stalled"
echo "targets: longest without events 100 ms at most, exit command to the end 0.5 s at most, no page written"
