#!/usr/bin/env bash
# The same seeded headless run, played by two builds (optimised and debug with sanitizers), must give
# the same events stream line for line. Usage: scripts/determinism.sh [build dir A] [build dir B]
set -euo pipefail
cd "$(dirname "$0")/.."
a="${1:-build/release}"
b="${2:-build/asan}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for build in "$a" "$b"; do
    rm -rf "$work/data"
    "$build/src/snackline" --headless --seed 11 --autoplay 4 --data-dir "$work/data" --content content \
        --events "$work/$(basename "$build").jsonl" >/dev/null 2>&1
done
if cmp -s "$work/$(basename "$a").jsonl" "$work/$(basename "$b").jsonl"; then
    echo "determinism ok: $(wc -l <"$work/$(basename "$a").jsonl") events, identical in $a and $b"
else
    echo "FAIL: the events streams of $a and $b differ"
    diff "$work/$(basename "$a").jsonl" "$work/$(basename "$b").jsonl" | head -5
    exit 1
fi
