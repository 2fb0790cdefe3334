#!/usr/bin/env bash
# Times zelk-convert on a bookmark file of 100,000 bookmarks (and 10,000)
# against the same tree as a Favorites folder, in every layout, and reports
# the ratio and the peak memory of each. The Favorites trees are those of the
# scan benchmark (zelk_bench_scan make); the bookmark file is that tree
# exported by zelk-convert --export-bookmarks, so both hold the same folders,
# titles and URLs and give the same pages (checked after each pair of runs).
#
#   bench/bookmarks/run.sh [COUNT...]      (default: 10000 100000)
#
# ZELK_BUILD_DIR: the build folder (default build/); ZELK_BENCH_RUNS: runs per
# source, layout and size (default 5); TMPDIR: where the trees are made.
# Both are timed the same way, from outside, start-up included; the median of
# the runs counts, after one warm-up run that fills the page cache.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
bench_setup 5 zelk-convert zelk_bench_scan
convert="$build/cli/zelk-convert"
make_tree="$build/bench/zelk_bench_scan"
: > "$work/settings.ini" # defaults only; zelk's own settings file is not read

[ $# -gt 0 ] || set -- 10000 100000
printf '%9s %6s %9s %11s %6s %10s %12s\n' links layout folder-s bookmarks-s ratio folder-MiB bookmarks-MiB
for count in "$@"; do
  tree="$work/Favorites-$count"
  file="$work/bookmarks-$count.html"
  "$make_tree" make "$tree" "$count"
  "$convert" --settings "$work/settings.ini" --favorites "$tree" --export-bookmarks "$file" --quiet
  for layout in 0 1 2; do
    rm -rf "$work/out-folder" "$work/out-file" && mkdir "$work/out-folder" "$work/out-file"
    read -r folder_s folder_kib < <(measure "$convert" --settings "$work/settings.ini" \
      --favorites "$tree" --out "$work/out-folder" --layout "$layout" --quiet)
    read -r file_s file_kib < <(measure "$convert" --settings "$work/settings.ini" \
      --bookmarks "$file" --out "$work/out-file" --layout "$layout" --quiet)
    diff -r "$work/out-folder" "$work/out-file" >/dev/null || { echo "the pages differ" >&2; exit 1; }
    awk -v n="$count" -v l="$layout" -v f="$folder_s" -v b="$file_s" -v fm="$folder_kib" -v bm="$file_kib" \
      'BEGIN { printf "%9d %6d %9.3f %11.3f %6.2f %10.1f %12.1f\n", n, l, f, b, b / f, fm / 1024, bm / 1024 }'
  done
  rm -rf "$tree" "$file" "$work/out-folder" "$work/out-file"
done
echo "target: the bookmark file faster than the Favorites folder (ratio below 1) on 100,000 links"
