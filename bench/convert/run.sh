#!/usr/bin/env bash
# Times zelk-convert on Favorites trees of 10,000 and 100,000 shortcuts side
# by side with the floor (bench/floor.c: list every folder, read every file
# once) and with a typical script (script_baseline.py: the standard INI
# parser for each shortcut), and reports the ratios and the peak memory. The trees are
# those of the scan benchmark (zelk_bench_scan make).
#
#   bench/convert/run.sh [COUNT...]        (default: 10000 100000)
#
# ZELK_BUILD_DIR: the build folder (default build/); ZELK_BENCH_RUNS: runs per
# program, layout and size (default 5); TMPDIR: where the trees are made.
# Every program is timed the same way, from outside, start-up included, in
# turns (one run of each per round, after a warm-up round that fills the page
# cache), so that a machine whose speed drifts slows them alike; the median
# of the runs counts, and each ratio is the median of the rounds' ratios.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
bench_setup 5 zelk-convert zelk_bench_scan zelk_bench_floor
convert="$build/cli/zelk-convert"
make_tree="$build/bench/zelk_bench_scan"
floor="$build/bench/zelk_bench_floor"
: > "$work/settings.ini" # defaults only; zelk's own settings file is not read

[ $# -gt 0 ] || set -- 10000 100000
printf '%9s %6s %9s %9s %6s %10s %10s\n' shortcuts layout floor-s convert-s ratio floor-MiB convert-MiB
script="$(dirname "$0")/script_baseline.py"
for count in "$@"; do
  tree="$work/Favorites-$count"
  "$make_tree" make "$tree" "$count"
  mkdir -p "$work/out"
  floor_run=("$floor" "$tree")
  script_run=(python3 "$script" "$tree" "$work/script.html")
  convert_run=("$convert" --settings "$work/settings.ini" --favorites "$tree" --out "$work/out" --quiet)
  layout0=("${convert_run[@]}" --layout 0)
  layout1=("${convert_run[@]}" --layout 1)
  layout2=("${convert_run[@]}" --layout 2)
  measure_in_turns floor_run layout0 layout1 layout2 script_run
  for layout in 0 1 2; do
    awk -v n="$count" -v l="$layout" -v f="${seconds[floor_run]}" -v c="${seconds[layout$layout]}" \
      -v r="$(median_ratio "layout$layout" floor_run)" -v fm="${peak_kib[floor_run]}" \
      -v cm="${peak_kib[layout$layout]}" \
      'BEGIN { printf "%9d %6d %9.3f %9.3f %6.2f %10.1f %10.1f\n", n, l, f, c, r, fm / 1024, cm / 1024 }'
  done
  awk -v n="$count" -v s="${seconds[script_run]}" -v r="$(median_ratio script_run layout0)" \
    'BEGIN { printf "%9d script %.3f s: zelk-convert (layout 0) %.1f times faster\n", n, s, r }'
  rm -rf "$tree" "$work/out"
done
echo "targets: zelk-convert within 2.0 times the floor and at least 5 times faster than the script"
echo "on 100,000 shortcuts, at most 80 MiB at its peak"
