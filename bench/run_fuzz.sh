#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (into build-fuzz/, or $ZELK_FUZZ_BUILD_DIR) and
# runs each for SECONDS (default 60) from its seed corpus in fuzz/corpus/.
# Prints the executions of each target. A crash or a broken property stops
# the script with a failure; the input that caused it is kept in
# build-fuzz/crashes/. What the runs add to the corpora stays in build-fuzz/.
# ZELK_FUZZ_SEED fixes the fuzzers' random seed (the test command's runs).
#
#   bench/run_fuzz.sh [SECONDS]
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZELK_FUZZ_BUILD_DIR:-$root/build-fuzz}"

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DZELK_FUZZ=ON -DZELK_BUILD_TESTS=OFF -DZELK_HARDENING=OFF >/dev/null

targets=()
for source in "$root"/fuzz/*_fuzz.cpp; do
  name="$(basename "$source" _fuzz.cpp)"
  targets+=("$name")
  cmake --build "$build" --target "fuzz_$name" -j"$(nproc)" >/dev/null
done

mkdir -p "$build/crashes"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
failed=0
for name in "${targets[@]}"; do
  corpus="$build/corpus/$name"
  log="$build/fuzz_$name.log"
  mkdir -p "$corpus"
  if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 -seed="${ZELK_FUZZ_SEED:-0}" -print_final_stats=1 \
       -artifact_prefix="$build/crashes/$name-" "$corpus" "$root/fuzz/corpus/$name" >"$log" 2>&1; then
    runs="$(awk '/stat::number_of_executed_units/ { print $2 }' "$log")"
    printf '%-20s %12s executions in %ss\n' "$name" "$runs" "$seconds"
  else
    printf '%-20s FAILED (see %s)\n' "$name" "$log"
    grep -E "property broken|ERROR|SUMMARY|runtime error" "$log" | head -5 || true
    failed=1
  fi
done
exit "$failed"
