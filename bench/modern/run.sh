#!/usr/bin/env bash
# Times zelk-convert's modern page (--layout modern) against the link list
# page of layout 0 from the same source, a Favorites tree of COUNT shortcuts
# (the scan benchmark's trees) and its export as a bookmark file; then opens
# the modern page of 10,000 links in a headless Chromium and times the
# search: from a keystroke in the box to the filtered view laid out.
#
#   bench/modern/run.sh [COUNT...]      (default: 10000 100000)
#
# ZELK_BUILD_DIR: the build folder (default build/); ZELK_BENCH_RUNS: runs per
# layout and size (default 5); TMPDIR: where the trees are made. The two
# layouts are timed in turns, from outside, start-up included; the median of
# the runs counts, and the ratio is the median of the rounds' ratios.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
bench_setup 5 zelk-convert zelk_bench_scan
convert="$build/cli/zelk-convert"
make_tree="$build/bench/zelk_bench_scan"
: > "$work/settings.ini" # defaults only; zelk's own settings file is not read

[ $# -gt 0 ] || set -- 10000 100000
printf '%9s %10s %9s %9s %6s %9s %11s\n' links source list-s modern-s ratio list-MiB modern-MiB
for count in "$@"; do
  tree="$work/Favorites-$count"
  file="$work/bookmarks-$count.html"
  "$make_tree" make "$tree" "$count"
  "$convert" --settings "$work/settings.ini" --favorites "$tree" --export-bookmarks "$file" --quiet
  mkdir -p "$work/out"
  for source in favorites bookmarks; do
    if [ "$source" = favorites ]; then from=(--favorites "$tree"); else from=(--bookmarks "$file"); fi
    list=("$convert" --settings "$work/settings.ini" "${from[@]}" --out "$work/out" --quiet --layout 0)
    modern=("$convert" --settings "$work/settings.ini" "${from[@]}" --out "$work/out" --quiet --layout modern)
    measure_in_turns list modern
    awk -v n="$count" -v s="$source" -v l="${seconds[list]}" -v m="${seconds[modern]}" \
      -v r="$(median_ratio modern list)" -v lm="${peak_kib[list]}" -v mm="${peak_kib[modern]}" \
      'BEGIN { printf "%9d %10s %9.3f %9.3f %6.2f %9.1f %11.1f\n", n, s, l, m, r, lm / 1024, mm / 1024 }'
  done
  rm -rf "$tree" "$file" "$work/out"
done
echo "target: the modern page within 1.5 times the link list page of layout 0"

# The search in a browser: the page of 10,000 links in a frame; each word is
# typed into the box (its input event), and the time until the filtered view
# is laid out is taken; the median of the words counts.
chromium="$(command -v chromium || command -v chromium-browser || true)"
if [ -z "$chromium" ]; then
  echo "chromium is not installed: the search is not timed"
  exit 0
fi
tree="$work/Favorites-search"
"$make_tree" make "$tree" 10000
mkdir -p "$work/search"
"$convert" --settings "$work/settings.ini" --favorites "$tree" --out "$work/search" --layout modern --quiet
cat > "$work/search/time.html" <<'HTML'
<!DOCTYPE html><html><body>
<iframe id="f" src="link.html" style="width:1000px;height:800px"></iframe>
<script>
window.addEventListener('load', function () {
  const w = document.getElementById('f').contentWindow, d = w.document, q = d.getElementById('q');
  const words = ['a', 'ab', 'abc', 'http', 'example', '1', '12', '123', 'zzz', ''];
  const times = [];
  for (let round = 0; round < 3; ++round)
    for (const word of words) {
      const t0 = w.performance.now();
      q.value = word;
      q.dispatchEvent(new w.Event('input'));
      void d.body.offsetHeight; // the filtered view laid out
      times.push({ms: w.performance.now() - t0, word: word});
    }
  times.sort((a, b) => a.ms - b.ms);
  const worst = times[times.length - 1];
  const out = document.createElement('pre');
  out.id = 'zelk-time';
  out.textContent = 'links=' + d.querySelectorAll('li.l').length + ' median-ms=' + times[times.length >> 1].ms.toFixed(1)
    + ' worst-ms=' + worst.ms.toFixed(1) + ' (typing "' + worst.word + '")';
  document.body.appendChild(out);
});
</script></body></html>
HTML
"$chromium" --headless --no-sandbox --disable-gpu --disable-dev-shm-usage --no-first-run \
  --user-data-dir="$work/chromium" --allow-file-access-from-files --dump-dom "file://$work/search/time.html" 2>/dev/null \
  | sed -n 's/.*<pre id="zelk-time">\([^<]*\)<.*/search in a browser: \1/p'
echo "target: 100 ms or less from a keystroke to the filtered view at 10,000 links"
rm -rf "$tree" "$work/search"
