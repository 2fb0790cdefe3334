# Shared by the benchmark scripts (sourced): their set-up, the median of a
# list of numbers, and a command timed from outside with its peak memory.

# The project folder, whichever script sources this.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Sets $build (ZELK_BUILD_DIR, default build/) and $runs (ZELK_BENCH_RUNS,
# default $1), builds the targets named after it, and makes the scratch
# folder $work (in TMPDIR), removed when the script ends.
bench_setup() {
  build="${ZELK_BUILD_DIR:-$root/build}"
  runs="${ZELK_BENCH_RUNS:-$1}"
  shift
  cmake -S "$root" -B "$build" >/dev/null
  cmake --build "$build" --target "$@" -j"$(nproc)" >/dev/null
  work="$(mktemp -d "${TMPDIR:-/tmp}/zelk-bench-XXXXXX")"
  trap 'rm -rf "$work"' EXIT
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Runs a command $runs times after one warm-up run: "median-seconds peak-KiB".
measure() {
  local times=() peak=0 start end kib
  "$@" >/dev/null 2>&1
  for ((i = 0; i < runs; i++)); do
    start=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$work/time" "$@" >/dev/null 2>&1
    end=$EPOCHREALTIME
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')")
    kib=$(tail -n 1 "$work/time")
    ((kib > peak)) && peak=$kib
  done
  echo "$(median "${times[@]}") $peak"
}
