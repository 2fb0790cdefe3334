#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test (windows on the
# offscreen platform, no X server needed), then checks the Debian package in
# a clean Debian 12 root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build="${ZELK_BUILD_DIR:-$root/build}"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"

# The Debian package installed into a clean Debian 12 root and used there.
if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
"${SUDO[@]}" "$root/packaging/check-clean-root.sh" "$build"

# The same suite under the address, leak and undefined-behaviour sanitizers.
"$root/scripts/sanitizers.sh"

# The fuzz targets, a few seconds each from their seed corpora.
ZELK_FUZZ_SEED="${ZELK_FUZZ_SEED:-1}" "$root/bench/run_fuzz.sh" "${ZELK_FUZZ_SECONDS:-5}"
