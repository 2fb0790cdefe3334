#!/usr/bin/env bash
# Times the scan and the decoding of every entry of a synthetic Favorites tree
# against the floor: a plain C program that only lists every folder and reads
# every file once. Both run in turn on the same tree, warm, several times; the
# medians and their ratio are printed.
#
#   bench/run_scan_bench.sh [COUNT...]     (default: 10000 100000)
#
# ZELK_BUILD_DIR: the build folder (default build/); ZELK_BENCH_RUNS: runs per
# program and size (default 7); TMPDIR: where the trees are made.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bench_setup 7 zelk_bench_scan zelk_bench_floor
scan="$build/bench/zelk_bench_scan"
floor="$build/bench/zelk_bench_floor"

[ $# -gt 0 ] || set -- 10000 100000
for count in "$@"; do
  tree="$work/Favorites-$count"
  "$scan" make "$tree" "$count"
  "$floor" "$tree" >/dev/null # warm the caches
  "$scan" run "$tree" >/dev/null
  floor_times=()
  scan_times=()
  for ((i = 0; i < runs; i++)); do
    read -r t files _ < <("$floor" "$tree")
    floor_times+=("$t")
    read -r t entries links _ < <("$scan" run "$tree")
    scan_times+=("$t")
  done
  if [ "$files" != "$entries" ] || [ "$links" != "$count" ]; then
    echo "$count shortcuts: the floor read $files files, the scan listed $entries with $links links" >&2
    exit 1
  fi
  f="$(median "${floor_times[@]}")"
  s="$(median "${scan_times[@]}")"
  awk -v n="$count" -v f="$f" -v s="$s" \
    'BEGIN { printf "%7d shortcuts: floor %.3f s, scan and decoding %.3f s, ratio %.2f\n", n, f, s, s / f }'
  rm -rf "$tree"
done
