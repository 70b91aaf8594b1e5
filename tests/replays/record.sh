#!/usr/bin/env bash
# Re-records the regression recordings in this folder, then their events hashes (tests/app/replays.sh
# --update). A recording is refused by a program of another version or with other content (its header
# carries both: the version and the content folder's fingerprint), so every change to content/ or to the
# version makes app.replays fail until this script is run and its result committed; a change of
# behaviour alone shows as a changed hash instead (recorded with tests/app/replays.sh ... --update).
#   two_levels.rec       a seeded headless autoplay of two levels from a fresh record
#   saved_large_text.rec one level played on from a saved record (level 3) with larger text on: the save
#                        file and prefs.txt travel in the header
#   stacking_swipes.rec  the pizza-stacking scene started on its own (--scene StackingActivity), with a
#                        tester's three swipes written into the recording (the format is plain text)
# Each session's own events must be those its replay gives (log lines aside), or nothing is written.
# Usage: tests/replays/record.sh <snackline binary> <source dir>
set -euo pipefail
bin="$1"; src="$2"
here="$src/tests/replays"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { "$bin" --headless --content "$src/content" "$@" >/dev/null 2>>"$dir/err" || fail "$* failed: $(tail -3 "$dir/err")"; }
same() {  # same <recording> <session events>: the replay gives the session's events
    run --replay "$1" --events "$dir/replayed.jsonl"
    cmp -s <(grep -v '"type":"log"' "$2") <(grep -v '"type":"log"' "$dir/replayed.jsonl") ||
        fail "$(basename "$1") does not replay to its session's events"
}

run --seed 11 --autoplay 2 --data-dir "$dir/two" --record "$dir/two_levels.rec" --events "$dir/two.jsonl"
same "$dir/two_levels.rec" "$dir/two.jsonl"

run --seed 12 --autoplay 2 --data-dir "$dir/saved"
run --seed 12 --autoplay 1 --setting large-text --data-dir "$dir/saved" --record "$dir/saved_large_text.rec" \
    --events "$dir/saved.jsonl"
same "$dir/saved_large_text.rec" "$dir/saved.jsonl"

# The scene alone records its start and its time steps; the swipes (down, a move, up: 350 reference pixels
# up in a tenth of a second) go in before the end line.
run --seed 3 --scene StackingActivity --frames 900 --data-dir "$dir/stack" --record "$dir/stack.rec"
{
    head -n -1 "$dir/stack.rec"
    for f in 120 300 480; do
        printf '{"f":%d,"p":[["d",540,1500]]}\n{"f":%d,"p":[["m",540,1350]]}\n{"f":%d,"p":[["u",540,1150]]}\n' \
            "$f" $((f + 3)) $((f + 6))
    done
    tail -n 1 "$dir/stack.rec"
} >"$dir/stacking_swipes.rec"
run --replay "$dir/stacking_swipes.rec" --events "$dir/stack.jsonl"
grep -q '"type":"stack_drop"' "$dir/stack.jsonl" || fail "the swipes dropped no pizza"

cp "$dir/two_levels.rec" "$dir/saved_large_text.rec" "$dir/stacking_swipes.rec" "$here/"
bash "$src/tests/app/replays.sh" "$bin" "$src" --update
