#!/usr/bin/env bash
# The game in a window under Xvfb: pictures of the start panel, the run and the win panel, taken from
# one fixed-step autoplay run each, must all show something and differ from one another. Each run draws
# only the frame it photographs (--draw-from); the start picture is also taken from a run that draws
# every frame, and the two must be the same to the byte.
# Usage: game_shots.sh <snackline> <ShotsCheck> <source dir> <output dir>
set -u
command -v xvfb-run >/dev/null || exit 77
bin="$1"; check="$2"; src="$3"; out="$4"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy
# The same seeded fixed-step run headless first: the win panel shows from 2.2 s after the level completes
# until the bot collects (at least 2 s later).
probe="$(mktemp -d)"
"$bin" --headless --dt 0.016666667 --seed 3 --autoplay 1 --data-dir "$probe" --content "$src/content" \
    --events "$probe/events.jsonl" >/dev/null 2>&1
done_frame="$(grep -o '"frame":[0-9]*,"type":"level_complete"' "$probe/events.jsonl" | head -1 | grep -o '[0-9]*')"
rm -rf "$probe"
[ -n "$done_frame" ] || { echo "FAIL: the headless run never completed the level"; exit 1; }
shoot() {  # name frames draw-from
    local data
    data="$(mktemp -d)"
    xvfb-run -a -s '-screen 0 1080x1920x24' "$bin" --dt 0.016666667 --seed 3 --autoplay 1 --frames "$2" \
        --draw-from "$3" --data-dir "$data" --content "$src/content" --screenshot "$out/$1.png" \
        >/dev/null 2>"$out/$1.log"
    rm -rf "$data"
    [ -s "$out/$1.png" ] || { echo "FAIL: no picture of the $1"; cat "$out/$1.log"; exit 1; }
}
for shot in start:135 run:700 "win:$((done_frame + 200))"; do
    shoot "${shot%%:*}" "${shot##*:}" "${shot##*:}"
done
shoot start-drawn 135 0
cmp -s "$out/start.png" "$out/start-drawn.png" ||
    { echo "FAIL: the start picture differs when the frames before it are drawn"; exit 1; }
exec "$check" "$out/start.png" "$out/run.png" "$out/win.png"
