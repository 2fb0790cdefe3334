#!/usr/bin/env bash
# How soon zelk-convert --watch brings a change into the pages
# (zelk_bench_watch): the median and worst of 20 changes from the change to
# the page's new bytes, on a Favorites tree of COUNT shortcuts (one shortcut
# added each time; zelk_bench_scan make) and on a Firefox places.sqlite of
# 10,000 bookmarks (one bookmark added through SQLite each time, WAL mode);
# then the watcher's memory after 1,000 changes against after the first (one
# shortcut's URL changed each time in a tree of 1,000 shortcuts, which keeps
# its size, and where each rewrite is quick). Each change includes
# the watch's wait for the burst to settle (0.15 s). Figures only.
#
#   bench/watch/run.sh [COUNT]      (default: 100000)
#
# ZELK_BUILD_DIR: the build folder (default build/); TMPDIR: where the trees are made.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
bench_setup 1 zelk-convert zelk_bench_scan zelk_bench_watch
command -v sqlite3 >/dev/null || { echo "the sqlite3 shell is needed (scripts/setup.sh installs it)" >&2; exit 1; }
convert="$build/cli/zelk-convert"
bench="$build/bench/zelk_bench_watch"
: > "$work/settings.ini"
count="${1:-100000}"

"$build/bench/zelk_bench_scan" make "$work/tree" "$count"
mkdir -p "$work/out-tree"
echo "Favorites tree of $count shortcuts:"
"$bench" "$convert" "$work/settings.ini" favorites "$work/tree" "$work/out-tree" 20
rm -rf "$work/tree" "$work/out-tree"

cp "$root/tests/bookmarks/data/firefox/places.sqlite" "$work/places.sqlite"
sqlite3 "$work/places.sqlite" >/dev/null <<SQL
PRAGMA journal_mode=WAL;
BEGIN;
DELETE FROM moz_bookmarks WHERE id > 6;
DELETE FROM moz_places;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 100)
INSERT INTO moz_bookmarks (id, type, parent, position, title, dateAdded, lastModified, guid)
  SELECT 1000 + i, 2, 2, i, 'フォルダ ' || i, 1700000000000000 + i, 1700000000000000 + i, printf('folder%06d', i) FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 10000)
INSERT INTO moz_places (id, url, guid)
  SELECT 1 + i, 'https://example' || (i % 97) || '.jp/path/' || i, printf('place%07d', i) FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 10000)
INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, dateAdded, lastModified, guid)
  SELECT 200000 + i, 1, 1 + i, 1000 + i / 100, i % 100, 'ブックマーク ' || i,
         1700000000000000 + i, 1700000000000000 + i, printf('bkmk%08d', i) FROM n;
COMMIT;
SQL
mkdir -p "$work/out-places"
echo "Firefox places.sqlite of 10000 bookmarks:"
"$bench" "$convert" "$work/settings.ini" places "$work/places.sqlite" "$work/out-places" 20

"$build/bench/zelk_bench_scan" make "$work/small" 1000
mkdir -p "$work/out-small"
echo "Memory: 1000 changes of one shortcut's URL in a tree of 1000 shortcuts:"
"$bench" "$convert" "$work/settings.ini" edits "$work/small" "$work/out-small" 1000
