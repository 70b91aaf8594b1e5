#!/usr/bin/env bash
# The command-line contract: help, bad usage, content check, a headless run that saves, save show.
# Usage: cli.sh <snackline binary> <source dir>
set -u
bin="$1"
src="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --help >/dev/null || fail "--help should exit 0"
"$bin" --no-such-flag >"$dir/out" 2>"$dir/err"; code=$?
[ "$code" -eq 2 ] || fail "bad usage should exit 2, got $code"
[ "$(wc -l <"$dir/err")" -eq 1 ] || fail "bad usage should print one line: $(cat "$dir/err")"

"$bin" content check --content "$src/content" >"$dir/check" || fail "content check: $(cat "$dir/check")"
grep -q "content ok" "$dir/check" || fail "content check should say ok"
mkdir -p "$dir/bad/levels"
echo '{' >"$dir/bad/catalogue.json"
"$bin" content check --content "$dir/bad" >"$dir/check2"; code=$?
[ "$code" -eq 1 ] || fail "a broken catalogue should exit 1, got $code"
grep -q "catalogue.json" "$dir/check2" || fail "the problem should name its file"

"$bin" save show "$dir/none.save" 2>"$dir/err"; code=$?
[ "$code" -eq 1 ] || fail "save show of a missing file should exit 1, got $code"
grep -q "none.save: no such file" "$dir/err" || fail "save show should say the file is missing: $(cat "$dir/err")"

"$bin" --headless --data-dir "$dir/data" --content "$src/content" --seed 5 --autoplay 1 --events "$dir/events.jsonl" \
    >"$dir/bot" 2>"$dir/log" || fail "autoplay run failed: $(tail -5 "$dir/log")"
grep -q "^level=1 food=PIZZA layout=" "$dir/bot" || fail "the bot prints one line per level: $(cat "$dir/bot")"
[ -f "$dir/data/userData.save" ] || fail "the level advance writes the save file"
"$bin" save show "$dir/data/userData.save" >"$dir/json" || fail "save show should decode the file"
grep -q '^  "level": 2,$' "$dir/json" || fail "the saved record is on level 2, one field a line: $(cat "$dir/json")"
[ "$(tail -c 2 "$dir/json" | od -An -c | tr -d ' ')" = '}\n' ] || fail "save show ends its JSON with a newline"
head -1 "$dir/events.jsonl" | grep -q '^{"t":[0-9.]*,"frame":[0-9]*,"type":"scene","name":"Startup"}$' ||
    fail "events start with the start-up scene: $(head -1 "$dir/events.jsonl")"
for type in level_start item_joined gate level_complete coins save sound haptic state; do
    grep -q "\"type\":\"$type\"" "$dir/events.jsonl" || fail "no $type event"
done

"$bin" --headless --data-dir "$dir/data" --content "$src/content" --frames 200 --events - >"$dir/second" 2>/dev/null ||
    fail "second run failed"
grep -q '"type":"level_start","level":2' "$dir/second" || fail "a second run continues on level 2"
echo "cli ok"
