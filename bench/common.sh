# Shared by the benchmark scripts (sourced): the median of a list of numbers,
# and a command timed from outside with its peak memory. `measure` needs
# $runs (runs per measurement) and $work (a scratch folder).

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
