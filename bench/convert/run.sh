#!/usr/bin/env bash
# Times zelk-convert on Favorites trees of 10,000 and 100,000 shortcuts side
# by side with the floor (list every folder, read every file once) and
# reports the ratios and the peak memory of each.
#
#   bench/convert/run.sh [BUILD_DIR] [COUNT...]
#
# BUILD_DIR is the project's build folder (default: build); zelk-convert is
# taken from BUILD_DIR/cli. The helpers are built into BUILD_DIR/bench-convert.
# Each program runs RUNS times (default 5) after one warm-up run; the median
# wall time counts.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../../build}" && pwd)"
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(10000 100000)
runs="${RUNS:-5}"

convert="$build/cli/zelk-convert"
[ -x "$convert" ] || { echo "no zelk-convert in $build/cli: build the project first" >&2; exit 1; }
helpers="$build/bench-convert"
cmake -S "$here" -B "$helpers" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$helpers" >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/zelk-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
: > "$work/settings.ini"

# Runs a command RUNS times; prints "median-seconds peak-kilobytes". The wall
# time is taken around /usr/bin/time, which reports the peak memory.
measure() {
  local times=() peak=0 start end m
  "$@" >/dev/null 2>&1 || true # warm-up: the tree in the page cache
  for ((i = 0; i < runs; i++)); do
    start=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$work/time" "$@" >/dev/null 2>&1 || true
    end=$EPOCHREALTIME
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')")
    m=$(tail -n 1 "$work/time")
    (( m > peak )) && peak=$m
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  echo "$median $peak"
}

printf '%-9s %-8s %10s %10s %8s %12s\n' shortcuts layout floor-s convert-s ratio peak-MiB
for n in "${counts[@]}"; do
  tree="$work/fav-$n"
  mkdir -p "$tree"
  "$helpers/convert_make_tree" "$tree" "$n"
  read -r floor_s floor_kb < <(measure "$helpers/convert_floor" "$tree")
  for layout in 0 1; do
    out="$work/out-$n-$layout"
    mkdir -p "$out"
    read -r conv_s conv_kb < <(measure "$convert" --settings "$work/settings.ini" \
      --favorites "$tree" --out "$out" --layout "$layout" --quiet)
    ratio=$(awk -v a="$conv_s" -v b="$floor_s" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    printf '%-9s %-8s %10s %10s %8s %5.1f/%5.1f\n' "$n" "$layout" "$floor_s" "$conv_s" "$ratio" \
      "$(awk -v k="$floor_kb" 'BEGIN { printf "%.1f", k / 1024 }')" \
      "$(awk -v k="$conv_kb" 'BEGIN { printf "%.1f", k / 1024 }')"
  done
  rm -rf "$tree" "$work"/out-"$n"-*
done
echo "(peak memory: floor/zelk-convert; target: zelk-convert within 1.5x the floor on 100,000)"
