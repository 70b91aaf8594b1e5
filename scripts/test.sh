#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, scene, app and window checks).
# Usage: scripts/test.sh [preset]   (release by default; asan for the sanitizer build)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
scripts/setup.sh
scripts/build.sh "$preset"
export SDL_AUDIODRIVER=dummy
ctest --test-dir "build/$preset" --output-on-failure -j "$(nproc)"
