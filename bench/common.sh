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

# Times the commands held in the arrays named, in turns: one warm-up round,
# then $runs rounds of one run each, so that a machine whose speed drifts
# slows them all alike. Sets seconds[NAME] (the median), peak_kib[NAME] and
# round_seconds[NAME] (each round's time, in round order).
declare -A seconds peak_kib round_seconds
measure_in_turns() {
  local name start end kib round
  for name in "$@"; do
    local -n cmd="$name"
    "${cmd[@]}" >/dev/null 2>&1
    unset -n cmd
    peak_kib[$name]=0
    round_seconds[$name]=""
  done
  for ((round = 0; round < runs; round++)); do
    for name in "$@"; do
      local -n cmd="$name"
      start=$EPOCHREALTIME
      /usr/bin/time -f '%M' -o "$work/time" "${cmd[@]}" >/dev/null 2>&1
      end=$EPOCHREALTIME
      unset -n cmd
      round_seconds[$name]+=" $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')"
      kib=$(tail -n 1 "$work/time")
      ((kib > peak_kib[$name])) && peak_kib[$name]=$kib
    done
  done
  for name in "$@"; do
    # shellcheck disable=SC2086 # the times are one word each
    seconds[$name]=$(median ${round_seconds[$name]})
  done
}

# The median over the rounds of NAME_A's time divided by NAME_B's in the same
# round: steadier than the ratio of the medians when the machine drifts.
median_ratio() {
  # shellcheck disable=SC2046,SC2086 # the times and ratios are one word each
  median $(paste -d' ' <(printf '%s\n' ${round_seconds[$1]}) <(printf '%s\n' ${round_seconds[$2]}) |
    awk '{ printf "%.4f\n", $1 / $2 }')
}
