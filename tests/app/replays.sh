#!/usr/bin/env bash
# The regression recordings (tests/replays/NAME.rec) replayed headless, each against the hash of its
# events stream beside it (NAME.sha256; the data directory, which a log line names, normalised first). A
# changed hash is a change of behaviour: when it is meant, record the new hashes with
#     tests/app/replays.sh <snackline binary> <source dir> --update
# and say in the commit why the stream changed. A recording refused (another version, other content) is
# re-recorded with tests/replays/record.sh. To make a session a regression test, put its recording here
# and run --update.
# Usage: replays.sh <snackline binary> <source dir> [--update]
set -u
bin="$1"; src="$2"; update="${3:-}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
status=0
count=0
for rec in "$src"/tests/replays/*.rec; do
    [ -e "$rec" ] || { echo "FAIL: no recording in $src/tests/replays"; exit 1; }
    name="$(basename "$rec" .rec)"
    count=$((count + 1))
    timeout 300 "$bin" --replay "$rec" --headless --content "$src/content" --data-dir "$dir/$name" \
        --events "$dir/$name.jsonl" >/dev/null 2>"$dir/$name.err"; code=$?
    if [ "$code" -eq 2 ] && grep -q "is not replayed" "$dir/$name.err"; then
        echo "FAIL: $name: $(grep -o 'is not replayed: .*' "$dir/$name.err")"
        echo "  re-record the recordings with: tests/replays/record.sh $bin $src"
        status=1; continue
    fi
    if [ "$code" -ne 0 ] || grep -q "replayed up to\|left the recorded session" "$dir/$name.err"; then
        echo "FAIL: $name did not replay whole (exit $code): $(grep '^snackline:' "$dir/$name.err" | tail -3)"
        status=1; continue
    fi
    hash="$(sed "s#$dir/$name#<data>#g" "$dir/$name.jsonl" | sha256sum | cut -d' ' -f1)"
    if [ "$update" = "--update" ]; then
        echo "$hash" >"${rec%.rec}.sha256"
        echo "recorded $name: $hash ($(wc -l <"$dir/$name.jsonl") events)"
        continue
    fi
    expected="$(cat "${rec%.rec}.sha256" 2>/dev/null)"
    if [ "$hash" != "$expected" ]; then
        echo "FAIL: $name's events stream changed (hash $hash, recorded ${expected:-none})."
        status=1
    fi
done
if [ "$status" -ne 0 ] && [ "$update" != "--update" ]; then
    echo "If the change of behaviour is meant, run: tests/app/replays.sh $bin $src --update"
fi
[ "$status" -eq 0 ] && echo "replays ok: $count recordings"
exit $status
