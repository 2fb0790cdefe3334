#!/usr/bin/env bash
# Times the window's conversion run (from TForm1::cmdEXECClick until the
# window's runEnded, on the offscreen platform, the boxes answered, nothing
# launched) side by side with zelk-convert on the same Favorites trees of
# 10,000 and 100,000 shortcuts (those of the scan benchmark), in every layout,
# and reports the ratios and the peak memory of each.
#
#   bench/window/run.sh [COUNT...]         (default: 10000 100000)
#
# ZELK_BUILD_DIR: the build folder (default build/); ZELK_BENCH_RUNS: runs per
# program, layout and size (default 5); TMPDIR: where the trees are made.
# zelk-convert is timed from outside, start-up included; the window from
# inside, from the create command until the run has ended (its window and
# fonts are set up before).
# The median of the runs counts, after one warm-up run of each.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
bench_setup 5 zelk-convert zelk_bench_window zelk_bench_scan
convert="$build/cli/zelk-convert"
window="$build/bench/zelk_bench_window"
make_tree="$build/bench/zelk_bench_scan"
: > "$work/settings.ini" # defaults only
export QT_QPA_PLATFORM=offscreen

# The window ZELK_BENCH_RUNS times, as it times itself: "median-seconds peak-KiB".
measure_window() {
  local times=() peak=0 t kib
  "$window" "$@" >/dev/null 2>&1
  for ((i = 0; i < runs; i++)); do
    t=$(/usr/bin/time -f '%M' -o "$work/time" "$window" "$@" 2>/dev/null)
    times+=("$t")
    kib=$(tail -n 1 "$work/time")
    ((kib > peak)) && peak=$kib
  done
  echo "$(median "${times[@]}") $peak"
}

[ $# -gt 0 ] || set -- 10000 100000
printf '%9s %6s %9s %9s %6s %11s %10s\n' shortcuts layout convert-s window-s ratio convert-MiB window-MiB
for count in "$@"; do
  tree="$work/Favorites-$count"
  "$make_tree" make "$tree" "$count"
  for layout in 0 1 2; do
    rm -rf "$work/out" && mkdir "$work/out"
    read -r convert_s convert_kib < <(measure "$convert" --settings "$work/settings.ini" \
      --favorites "$tree" --out "$work/out" --layout "$layout" --quiet)
    read -r window_s window_kib < <(measure_window "$tree" "$work/out" "$layout")
    awk -v n="$count" -v l="$layout" -v c="$convert_s" -v w="$window_s" -v cm="$convert_kib" -v wm="$window_kib" \
      'BEGIN { printf "%9d %6d %9.3f %9.3f %6.2f %11.1f %10.1f\n", n, l, c, w, w / c, cm / 1024, wm / 1024 }'
  done
  rm -rf "$tree" "$work/out"
done
echo "target: the window's run within 1.3 times zelk-convert"
