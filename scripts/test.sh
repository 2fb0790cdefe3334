#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test (windows on the
# offscreen platform, no X server needed).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build="${ZELK_BUILD_DIR:-$root/build}"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"

# The same suite under the address, leak and undefined-behaviour sanitizers.
"$root/scripts/sanitizers.sh"

# The fuzz targets, a few seconds each from their seed corpora.
ZELK_FUZZ_SEED="${ZELK_FUZZ_SEED:-1}" "$root/bench/run_fuzz.sh" "${ZELK_FUZZ_SECONDS:-5}"
