#!/usr/bin/env bash
# Record and replay from the command line: a seeded headless autoplay recorded and replayed gives the same
# events (log lines aside: they name the data directory); replay info reads it; a recording made with other
# content, by another version or of a session that used the web is refused (2); so are a data directory
# that is not empty and a seed given with --replay; a recording cut in the middle of a line replays up to
# the cut and says so (0); a missing one exits 1.
# Usage: replay.sh <snackline binary> <source dir>
set -u
bin="$1"; src="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
events() { grep -v '"type":"log"' "$1"; }  # the stream without its log lines

"$bin" --headless --seed 13 --autoplay 2 --data-dir "$dir/data" --content "$src/content" --record "$dir/s.rec" \
    --events "$dir/played.jsonl" >/dev/null 2>"$dir/err" || fail "the recorded run failed: $(tail -3 "$dir/err")"
[ "$(grep -c '"type":"level_complete"' "$dir/played.jsonl")" = 2 ] || fail "the recorded run did not play 2 levels"
head -1 "$dir/s.rec" | grep -q '^{.*"recording":"snackline".*"seed":13' || fail "no header: $(head -c 200 "$dir/s.rec")"
tail -1 "$dir/s.rec" | grep -q '^{"end":[0-9]*,"seconds":' || fail "no end line: $(tail -1 "$dir/s.rec")"

"$bin" --replay "$dir/s.rec" --headless --content "$src/content" --events "$dir/replayed.jsonl" >/dev/null \
    2>"$dir/err" || fail "the replay failed: $(tail -3 "$dir/err")"
cmp -s <(events "$dir/played.jsonl") <(events "$dir/replayed.jsonl") ||
    fail "the replay's events differ: $(diff <(events "$dir/played.jsonl") <(events "$dir/replayed.jsonl") | head -4)"
# Without --headless and without a display the replay plays headless all the same.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$bin" --replay "$dir/s.rec" --content "$src/content" \
    --events "$dir/fallback.jsonl" >/dev/null 2>&1 || fail "the replay without a display failed"
cmp -s <(events "$dir/played.jsonl") <(events "$dir/fallback.jsonl") || fail "the replay without a display differs"

frames="$(sed -n 's/^{"end":\([0-9]*\),.*/\1/p' "$dir/s.rec")"
"$bin" replay info "$dir/s.rec" --content "$src/content" >"$dir/info" 2>"$dir/err" ||
    fail "replay info failed: $(cat "$dir/info" "$dir/err")"
grep -q "^frames: $frames, game seconds: " "$dir/info" || fail "replay info gives the frames: $(cat "$dir/info")"
grep -q "seed: 13$" "$dir/info" || fail "replay info gives the seed: $(cat "$dir/info")"
grep -q "^levels: 2 started, 2 completed (level 1 to 2)$" "$dir/info" || fail "replay info gives the levels: $(cat "$dir/info")"
grep -q "^coins: 1 at the start, " "$dir/info" || fail "a fresh record starts with its coin: $(cat "$dir/info")"

refused() {  # refused <what> <message> <args...>: exit 2 and the message on stderr
    local what="$1" message="$2"; shift 2
    timeout 60 "$bin" "$@" >/dev/null 2>"$dir/err"; code=$?
    [ "$code" -eq 2 ] || fail "$what should exit 2, got $code: $(head -3 "$dir/err")"
    grep -qF -- "$message" "$dir/err" || fail "$what should say \"$message\": $(cat "$dir/err")"
}
# A copy of the content with one file changed by a byte: recorded there, refused with the real content.
cp -r "$src/content" "$dir/content"
printf '\n' >>"$dir/content/catalogue.json"
"$bin" --headless --seed 13 --frames 30 --data-dir "$dir/other-data" --content "$dir/content" --record "$dir/other.rec" \
    >/dev/null 2>&1 || fail "the run with the changed content failed"
refused "a recording made with other content" "is not replayed: it was recorded with other content" \
    --replay "$dir/other.rec" --headless --content "$src/content"
"$bin" replay info "$dir/other.rec" --content "$src/content" >"$dir/info"; code=$?
[ "$code" -eq 2 ] && grep -q "^not replayed: it was recorded with other content" "$dir/info" ||
    fail "replay info says why it cannot replay it ($code): $(cat "$dir/info")"
sed '1s/"version":"[^"]*"/"version":"0.0.0-other"/' "$dir/s.rec" >"$dir/version.rec"
refused "a recording by another version" "it was recorded by version 0.0.0-other of the game" \
    --replay "$dir/version.rec" --headless --content "$src/content"
# The web's answers are not recorded: a session that fetched (a promotion from a closed port) is refused.
"$bin" --headless --seed 13 --frames 120 --data-dir "$dir/web-data" --content "$src/content" \
    --promo "http://127.0.0.1:9/promo.json" --record "$dir/web.rec" >/dev/null 2>&1 || fail "the run with a promotion failed"
refused "a session that used the web" "the session fetched http://127.0.0.1:9/promo.json over the web" \
    --replay "$dir/web.rec" --headless --content "$src/content"

mkdir -p "$dir/full" && echo x >"$dir/full/prefs.txt"
refused "--replay into a data directory that is not empty" "is not empty: a replay starts from the recorded files" \
    --replay "$dir/s.rec" --headless --content "$src/content" --data-dir "$dir/full"
"$bin" --replay "$dir/s.rec" --headless --content "$src/content" --data-dir "$dir/empty" >/dev/null 2>&1 ||
    fail "--replay into a new data directory should play"
[ -f "$dir/empty/userData.save" ] || fail "the replay into a data directory saves there"
for extra in "--seed 3" "--autoplay 1" "--scene Main" "--setting large-text" "--dt 0.02" "--record $dir/again.rec"; do
    # shellcheck disable=SC2086
    timeout 20 "$bin" --replay "$dir/s.rec" --headless --content "$src/content" $extra >/dev/null 2>"$dir/err"; code=$?
    [ "$code" -eq 2 ] || fail "--replay with $extra is bad usage (2), got $code"
done

# Cut in the middle of a line: replayed up to the last whole frame, said so, exit 0, the same events as far
# as it goes.
lines="$(wc -l <"$dir/s.rec")"
cut_at="$(( $(head -n $(( lines / 2 )) "$dir/s.rec" | wc -c) + 9 ))"
head -c "$cut_at" "$dir/s.rec" >"$dir/cut.rec"
last="$(head -n $(( lines / 2 )) "$dir/s.rec" | tail -1 | sed 's/^{"f":\([0-9]*\).*/\1/')"
"$bin" --replay "$dir/cut.rec" --headless --content "$src/content" --events "$dir/cut.jsonl" >/dev/null 2>"$dir/err" ||
    fail "a cut recording should replay (exit 0): $(tail -3 "$dir/err")"
grep -q "cut.rec: line $(( lines / 2 + 1 )): cut off; it is replayed up to frame $last$" "$dir/err" ||
    fail "the cut is reported with the frame replayed to ($last): $(cat "$dir/err")"
before() {  # the events of the frames before $2 (quitting at the end of a replay adds its own)
    events "$1" | awk -v last="$2" 'match($0, /"frame":[0-9]+/) { if (substr($0, RSTART + 8, RLENGTH - 8) + 0 < last) print }'
}
[ "$(before "$dir/cut.jsonl" "$last" | wc -l)" -gt 100 ] || fail "the cut replay played too little"
cmp -s <(before "$dir/cut.jsonl" "$last") <(before "$dir/played.jsonl" "$last") ||
    fail "the cut replay's events are not those of the session as far as it goes"
"$bin" replay info "$dir/cut.rec" --content "$src/content" >"$dir/info" 2>/dev/null || fail "replay info of a cut recording failed"
grep -q "^frames: $last, game seconds: .* (cut off)$" "$dir/info" || fail "replay info says it was cut off: $(cat "$dir/info")"
grep -q "^damage: line $(( lines / 2 + 1 )): cut off$" "$dir/info" || fail "replay info names the damage: $(cat "$dir/info")"

"$bin" --replay "$dir/none.rec" --headless --content "$src/content" >/dev/null 2>"$dir/err"; code=$?
[ "$code" -eq 1 ] || fail "a missing recording should exit 1, got $code"
grep -q "none.rec cannot be replayed: no such file" "$dir/err" || fail "a missing recording is named: $(cat "$dir/err")"
"$bin" replay info "$dir/none.rec" >/dev/null 2>&1; code=$?
[ "$code" -eq 1 ] || fail "replay info of a missing recording should exit 1, got $code"
echo "replay ok: $frames frames, $(wc -c <"$dir/s.rec") bytes"
