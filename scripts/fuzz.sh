#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time (seconds, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target fuzz_save_loader
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r fuzz/corpus/save_loader "$work/corpus"
build/fuzz/fuzz/fuzz_save_loader -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus"
