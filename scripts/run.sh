#!/usr/bin/env bash
# Installs what is needed, builds, and starts zelk.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "${ZELK_BUILD_DIR:-$root/build}/app/zelk"
