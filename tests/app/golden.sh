#!/usr/bin/env bash
# The recorded behaviour of the game: the events stream of a seeded 12-level autoplay, hashed. Any change
# of what the game does shows here; when a change is meant, record the new hash with
#     tests/app/golden.sh <snackline binary> <source dir> --update
# and say in the commit why the stream changed. The data directory, which one log line names, is
# normalised first.
# Usage: golden.sh <snackline binary> <source dir> [--update]
set -u
bin="$1"
src="$2"
record="$src/tests/app/golden_events.sha256"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --seed 11 --autoplay 12 --data-dir "$dir/data" --content "$src/content" \
    --events "$dir/events.jsonl" >/dev/null 2>"$dir/err" || { echo "FAIL: the run failed"; cat "$dir/err"; exit 1; }
hash="$(sed "s#$dir/data#<data>#g" "$dir/events.jsonl" | sha256sum | cut -d' ' -f1)"
if [ "${3:-}" = "--update" ]; then
    echo "$hash" >"$record"
    echo "recorded $hash ($(wc -l <"$dir/events.jsonl") events)"
    exit 0
fi
expected="$(cat "$record" 2>/dev/null)"
if [ "$hash" != "$expected" ]; then
    echo "FAIL: the seeded 12-level events stream changed (hash $hash, recorded ${expected:-none})."
    echo "If the change of behaviour is meant, run: tests/app/golden.sh $bin $src --update"
    exit 1
fi
echo "golden ok: $(wc -l <"$dir/events.jsonl") events, hash $hash"
