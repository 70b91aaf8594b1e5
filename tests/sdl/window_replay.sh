#!/usr/bin/env bash
# A session played in a real window under Xvfb (WindowSession pushes a player's clicks, drags, Escape and
# focus changes) replays headless to the window's own events stream, log lines aside; the recording kept
# the window's real, uneven frame times.
# Usage: window_replay.sh <WindowSession> <snackline binary> <source dir> <work dir>
set -u
export SDL_AUDIODRIVER=dummy
command -v xvfb-run >/dev/null || exit 77
session="$1"; bin="$2"; src="$3"; work="$4"
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work" && mkdir -p "$work"
timeout 240 xvfb-run -a -s '-screen 0 1080x1920x24' "$session" "$src/content" "$work/data" "$work/window.rec" \
    "$work/window.jsonl" >"$work/steps" 2>"$work/err" || fail "the window session failed: $(cat "$work/steps" "$work/err")"
grep -q '\["back",1\]' "$work/window.rec" || fail "no back taken in the recording"
grep -q '\["focus",0\]' "$work/window.rec" && grep -q '\["focus",1\]' "$work/window.rec" ||
    fail "the focus changes are not in the recording"
steps="$(grep -o '"dt":[0-9.e-]*' "$work/window.rec" | sort -u | wc -l)"
[ "$steps" -gt 50 ] || fail "the window's frame times were not kept: only $steps different steps"
timeout 120 "$bin" --replay "$work/window.rec" --headless --content "$src/content" --events "$work/replayed.jsonl" \
    >/dev/null 2>"$work/replay.err" || fail "the replay failed: $(tail -3 "$work/replay.err")"
grep -v '"type":"log"' "$work/window.jsonl" >"$work/window.events"
grep -v '"type":"log"' "$work/replayed.jsonl" >"$work/replayed.events"
cmp -s "$work/window.events" "$work/replayed.events" ||
    fail "the headless replay differs from the window: $(diff "$work/window.events" "$work/replayed.events" | head -6)"
echo "window replay ok: $(wc -l <"$work/window.events") events, $(grep -c '' "$work/window.rec") lines recorded, $steps steps"
