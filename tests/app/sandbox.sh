#!/usr/bin/env bash
# The sandbox on the command line: --scene opens it (and refuses a scene the game does not have),
# and the content check reads its pieces file.
# Usage: sandbox.sh <snackline binary> <source dir>
set -u
bin="$1"
src="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

usage() {  # usage <what> <args...>: bad usage, refused at once with one line
    local what="$1"; shift
    timeout 20 "$bin" "$@" >"$dir/out" 2>"$dir/err"; code=$?
    [ "$code" -eq 2 ] || fail "$what should exit 2, got $code: $(head -3 "$dir/err")"
    [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "$what should print one line: $(cat "$dir/err")"
}
usage "an unknown scene" --headless --scene Nowhere --frames 1 --data-dir "$dir/data" --content "$src/content"
grep -q "Nowhere is not a scene of the game (.*Sandbox)" "$dir/err" || fail "the scenes are named: $(cat "$dir/err")"
usage "an empty scene name" --headless --scene "" --frames 1 --data-dir "$dir/data" --content "$src/content"
usage "--scene with --autoplay" --headless --scene Sandbox --autoplay 1 --data-dir "$dir/data" --content "$src/content"
# In a window too, before any window opens.
DISPLAY="${DISPLAY:-:none}" usage "an unknown scene in a window" --scene Nowhere --data-dir "$dir/data" --content "$src/content"

timeout 60 "$bin" --headless --scene Sandbox --frames 30 --data-dir "$dir/data" --content "$src/content" --events - \
    >"$dir/events" 2>"$dir/log" || fail "a headless sandbox run failed: $(tail -3 "$dir/log")"
head -1 "$dir/events" | grep -q '"type":"scene","name":"Sandbox"' || fail "the run opens the sandbox: $(head -1 "$dir/events")"
[ "$(grep -c '"type":"scene"' "$dir/events")" -eq 1 ] || fail "the sandbox stays open: $(grep '"scene"' "$dir/events")"
grep -q '"level":"error"' "$dir/events" && fail "the shipped sandbox logs no error: $(grep '"error"' "$dir/events")"

cp -r "$src/content" "$dir/bad"
sed -i 's/"TrackRamp"/"TrackRampage"/' "$dir/bad/sandbox.json"
"$bin" content check --content "$dir/bad" >"$dir/check"; code=$?
[ "$code" -eq 1 ] || fail "an unknown piece should fail the check, got $code: $(cat "$dir/check")"
grep -q "^$dir/bad/sandbox.json: chunks\[[0-9]*\]: no template named \"TrackRampage\"" "$dir/check" ||
    fail "the problem names the file and the place: $(cat "$dir/check")"
echo "sandbox ok"
