#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window (headless autoplay where no display exists).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
exec build/release/src/snackline "$@"
