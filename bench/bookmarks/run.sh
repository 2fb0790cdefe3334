#!/usr/bin/env bash
# Times zelk-convert on a bookmark file of 100,000 bookmarks (and 10,000)
# against the same tree as a Favorites folder, in every layout, and reports
# the ratio and the peak memory of each. The Favorites trees are those of the
# scan benchmark (zelk_bench_scan make); the bookmark file is that tree
# exported by zelk-convert --export-bookmarks, so both hold the same folders,
# titles and URLs and give the same pages (checked after each pair of runs).
#
# Then Firefox's places.sqlite of COUNT bookmarks (made from the schema of the
# test fixture with the sqlite3 shell: folders of 100 links under the menu and
# the toolbar, Japanese titles, URLs with queries) against the bookmarks.html
# of the same tree (its export by zelk-convert), the two run in turns; the
# pages are checked to be the same.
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
command -v sqlite3 >/dev/null || { echo "the sqlite3 shell is needed (scripts/setup.sh installs it)" >&2; exit 1; }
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

# places.sqlite of `count` bookmarks: the fixture's schema and roots, every
# other row gone, then folders of 100 links, every tenth on the toolbar.
make_places() {
  local db="$1" count="$2"
  cp "$root/tests/bookmarks/data/firefox/places.sqlite" "$db"
  sqlite3 "$db" >/dev/null <<SQL
PRAGMA journal_mode=WAL;
BEGIN;
DELETE FROM moz_bookmarks WHERE id > 6;
DELETE FROM moz_places;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ($count + 99) / 100)
INSERT INTO moz_bookmarks (id, type, parent, position, title, dateAdded, lastModified, guid)
  SELECT 1000 + i, 2, CASE WHEN i % 10 = 0 THEN 3 ELSE 2 END, i, 'フォルダ ' || i,
         1700000000000000 + i, 1700000000000000 + i, printf('folder%06d', i) FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $count)
INSERT INTO moz_places (id, url, guid)
  SELECT 1 + i, 'https://example' || (i % 97) || '.jp/path/' || i || '?q=' || i || '&lang=ja', printf('place%07d', i)
  FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $count)
INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, dateAdded, lastModified, guid)
  SELECT 200000 + i, 1, 1 + i, 1000 + i / 100, i % 100, 'ブックマーク ' || i || ' & a title of some length',
         1700000000000000 + i, 1700000000000000 + i, printf('bkmk%08d', i) FROM n;
COMMIT;
SQL
}

echo
printf '%9s %6s %11s %8s %6s %10s %8s
' links layout bookmarks-s places-s ratio html-MiB db-MiB
for count in "$@"; do
  places="$work/places-$count.sqlite"
  html="$work/places-$count.html"
  make_places "$places" "$count"
  "$convert" --settings "$work/settings.ini" --bookmarks "$places" --export-bookmarks "$html" --quiet
  for layout in 0 1 2; do
    rm -rf "$work/out-html" "$work/out-db" && mkdir "$work/out-html" "$work/out-db"
    # shellcheck disable=SC2034 # run by name
    from_html=("$convert" --settings "$work/settings.ini" --bookmarks "$html" --out "$work/out-html" --layout "$layout" --quiet)
    # shellcheck disable=SC2034
    from_db=("$convert" --settings "$work/settings.ini" --bookmarks "$places" --out "$work/out-db" --layout "$layout" --quiet)
    measure_in_turns from_html from_db
    diff -r "$work/out-html" "$work/out-db" >/dev/null || { echo "the pages of places.sqlite differ" >&2; exit 1; }
    ratio=$(median_ratio from_db from_html)
    awk -v n="$count" -v l="$layout" -v h="${seconds[from_html]}" -v d="${seconds[from_db]}" -v r="$ratio" \
      -v hm="${peak_kib[from_html]}" -v dm="${peak_kib[from_db]}" \
      'BEGIN { printf "%9d %6d %11.3f %8.3f %6.2f %10.1f %8.1f\n", n, l, h, d, r, hm / 1024, dm / 1024 }'
  done
  rm -f "$places" "$html" "$places-wal" "$places-shm"
done
echo "target: places.sqlite within 1.5x the time and 2x the memory of the bookmarks.html of the same tree"
