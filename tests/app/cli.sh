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

# Bad usage is refused at once (a run that starts would hang or never finish a level): exit 2, one line.
usage() {  # usage <what> <args...>
    local what="$1"; shift
    timeout 20 "$bin" "$@" >"$dir/out" 2>"$dir/err"; code=$?
    [ "$code" -eq 2 ] || fail "$what should exit 2, got $code: $(head -3 "$dir/err")"
    [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "$what should print one line: $(cat "$dir/err")"
}
for dt in nan inf -inf 1 0.2 0 -0.01 1e-50 x; do
    usage "--dt $dt" --headless --dt "$dt" --data-dir "$dir/dt" --content "$src/content"
done
touch "$dir/plain"
usage "an empty --data-dir" --headless --frames 1 --data-dir "" --content "$src/content"
usage "a --data-dir that is a file" --headless --frames 1 --data-dir "$dir/plain" --content "$src/content"
usage "a --data-dir that cannot be created" --headless --frames 1 --data-dir "$dir/plain/sub" --content "$src/content"
if [ "$(id -u)" -ne 0 ]; then
    mkdir -p "$dir/locked" && chmod 555 "$dir/locked"
    usage "a --data-dir that is not writable" --headless --frames 1 --data-dir "$dir/locked" --content "$src/content"
fi
usage "an empty --content" --headless --frames 1 --data-dir "$dir/dt" --content ""
usage "an unknown --bot-skill" --headless --autoplay 1 --bot-skill wizard --data-dir "$dir/dt" --content "$src/content"
usage "--bot-skill without --autoplay" --headless --frames 1 --bot-skill expert --data-dir "$dir/dt" --content "$src/content"
"$bin" --headless --dt 0.1 --autoplay 1 --data-dir "$dir/dt" --content "$src/content" >/dev/null 2>&1 ||
    fail "a level is played at the longest frame time"

# The content check: every printed line is a whole line, "<file>: ..." for each problem.
lines_ok() {  # lines_ok <output> <content dir>
    [ -s "$1" ] && [ "$(tail -c1 "$1" | od -An -c | tr -d ' ')" = '\n' ] || fail "the check output ends without a newline"
    while IFS= read -r line; do
        case "$line" in "$2/"*": "*) ;; *) fail "not a problem line: $line" ;; esac
    done <"$1"
}
"$bin" content check --content "$src/content" >"$dir/check" || fail "content check: $(cat "$dir/check")"
grep -q "content ok" "$dir/check" || fail "content check should say ok"
[ "$(wc -l <"$dir/check")" -eq 1 ] || fail "a sound folder gives one line: $(cat "$dir/check")"
mkdir -p "$dir/bad/levels"
echo '{' >"$dir/bad/catalogue.json"
"$bin" content check --content "$dir/bad" >"$dir/check2"; code=$?
[ "$code" -eq 1 ] || fail "a broken catalogue should exit 1, got $code"
grep -q "catalogue.json" "$dir/check2" || fail "the problem should name its file"
lines_ok "$dir/check2" "$dir/bad"
# Names with line breaks, a FIFO and a link to a device: each problem still one line, nothing blocks.
cp -r "$src/content" "$dir/odd"
sed -i 's/"pizza_01"/"pizza\\n_01"/' "$dir/odd/catalogue.json"
rm "$dir/odd/links.json" && mkfifo "$dir/odd/links.json"
ln -sf /dev/zero "$dir/odd/levels/donut_01.json"
timeout 20 "$bin" content check --content "$dir/odd" >"$dir/check3"; code=$?
[ "$code" -eq 1 ] || fail "odd content should exit 1, got $code"
lines_ok "$dir/check3" "$dir/odd"
grep -q "links.json: is not a regular file" "$dir/check3" || fail "a FIFO is named: $(cat "$dir/check3")"
grep -q "donut_01.json: is not a regular file" "$dir/check3" || fail "a device is named: $(cat "$dir/check3")"

# Without its ads settings the game still plays (no ads); the check names the file.
cp -r "$src/content" "$dir/noads" && rm "$dir/noads/ads.json"
"$bin" content check --content "$dir/noads" >"$dir/check4"; code=$?
[ "$code" -eq 1 ] && grep -q "ads.json: is missing" "$dir/check4" || fail "a missing ads.json is reported: $(cat "$dir/check4")"
timeout 60 "$bin" --headless --dt 0.1 --autoplay 1 --data-dir "$dir/noads-data" --content "$dir/noads" >/dev/null 2>"$dir/log" ||
    fail "without ads.json the game should still play: $(tail -3 "$dir/log")"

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

# A second run picks up the saved level (the level starts when the runner sets off).
"$bin" --headless --data-dir "$dir/data" --content "$src/content" --seed 5 --autoplay 1 --events - >"$dir/second" 2>/dev/null ||
    fail "second run failed"
grep -q '"type":"level_start","level":2' "$dir/second" || fail "a second run continues on level 2"
# One layout file played on its own: every level is that layout, whatever food the record was at; the
# player's record is left alone. A file the content check refuses is named with its problem, exit 1.
mkdir -p "$dir/home"
HOME="$dir/home" XDG_DATA_HOME="$dir/home/data" "$bin" --headless --layout "$src/content/levels/donut_02.json" \
    --autoplay 2 --seed 3 --content "$src/content" >"$dir/layout-out" 2>/dev/null || fail "--layout run failed"
[ "$(grep -c 'food=DONUT layout=donut_02' "$dir/layout-out")" -eq 2 ] || fail "--layout plays the file: $(cat "$dir/layout-out")"
[ -z "$(find "$dir/home" -name 'userData*')" ] || fail "--layout without --data-dir wrote to the player's data directory"
printf '{"food": "PIZZA"' >"$dir/cut.json"
python3 - "$src/content/levels/pizza_01.json" "$dir/early-end.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
d["objects"][-1]["pos"][2] = 200  # the level end before the last gates
json.dump(d, open(sys.argv[2], "w"))
PY
for bad in cut.json early-end.json missing.json; do
    "$bin" --headless --layout "$dir/$bad" --autoplay 1 --data-dir "$dir/layout-data" --content "$src/content" \
        >/dev/null 2>"$dir/layout-err"; code=$?
    [ "$code" -eq 1 ] || fail "--layout $bad should exit 1, got $code"
    grep -q "^snackline: --layout: $dir/$bad: " "$dir/layout-err" || fail "--layout $bad names the file: $(cat "$dir/layout-err")"
done
# The layout generator: the same request, the same bytes, a draft that --layout plays; bad requests are
# bad usage.
"$bin" layout generate --food hotdog --seed 4 --difficulty 8 >"$dir/gen1.json" || fail "layout generate failed"
"$bin" layout generate --food HOTDOG --seed 4 --difficulty 8 >"$dir/gen2.json" || fail "layout generate failed"
cmp -s "$dir/gen1.json" "$dir/gen2.json" || fail "layout generate repeats its bytes"
"$bin" --headless --layout "$dir/gen1.json" --autoplay 1 --data-dir "$dir/gen-data" --content "$src/content" \
    >"$dir/gen-out" 2>/dev/null || fail "the generated layout is played"
grep -q "food=HOTDOG layout=gen1" "$dir/gen-out" || fail "the generated layout is played: $(cat "$dir/gen-out")"
usage "layout generate without --food" layout generate --seed 1
usage "layout generate with an unknown food" layout generate --food tofu --seed 1
usage "layout generate with --difficulty 11" layout generate --food pizza --seed 1 --difficulty 11
usage "layout generate with --length 50" layout generate --food pizza --seed 1 --length 50
# In a window, the picture is written however the run ends: here when the bot is done.
if command -v xvfb-run >/dev/null; then
    SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s '-screen 0 1080x1920x24' "$bin" --dt 0.1 --seed 2 --autoplay 1 \
        --data-dir "$dir/shot-data" --content "$src/content" --screenshot "$dir/end.png" >/dev/null 2>"$dir/shot.log"
    if grep -q "headless instead" "$dir/shot.log"; then
        echo "no window here: the screenshot check is skipped"
    else
        [ -s "$dir/end.png" ] || fail "the screenshot is written when autoplay ends: $(tail -3 "$dir/shot.log")"
    fi
fi
echo "cli ok"
