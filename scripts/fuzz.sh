#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them for a bounded total time (seconds, default 60), split
# evenly: the save-file loader, the cross-promotion's device copy, its downloaded pictures (against
# libspng built from its Debian source package with the fuzzer's instrumentation; setup fetches it) and
# the session recording's reader. A target with a dictionary beside its corpus (fuzz/corpus/NAME.dict)
# is given it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh fuzz >/dev/null
seconds="${1:-60}"
targets=(save_loader promo_data promo_picture recording)
each=$(( seconds / ${#targets[@]} ))
(( each > 0 )) || each=1
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  cp -r "fuzz/corpus/$t" "$work/$t/corpus"
  dict=()
  [ -f "fuzz/corpus/$t.dict" ] && dict=(-dict="fuzz/corpus/$t.dict")
  echo "fuzz: $t for ${each}s"
  "build/fuzz/fuzz/fuzz_$t" -max_total_time="$each" -print_final_stats=1 -artifact_prefix="$work/$t/" \
    "${dict[@]}" "$work/$t/corpus"
done
