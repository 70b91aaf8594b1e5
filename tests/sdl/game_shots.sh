#!/usr/bin/env bash
# The game in a window under Xvfb: pictures of the start-up scene, the loading scene, the start panel, the
# run, the interstitial over the game and the win panel, taken from one fixed-step autoplay run each, must
# all show something and differ from one another. The run, the serving and the win panel are taken once more
# with each accessibility setting on (the seeded run is the same with any of them); the picture a setting
# changes must differ from the one with every setting off. Each run draws only the frame it photographs
# (--draw-from); the start picture is also taken from a run that draws every frame, and the two must be
# the same to the byte.
# Usage: game_shots.sh <snackline> <ShotsCheck> <source dir> <output dir>
set -u
command -v xvfb-run >/dev/null || exit 77
bin="$1"; check="$2"; src="$3"; out="$4"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy
# The same seeded fixed-step run headless first. After the level the interstitial plays (it closes itself
# headless, and a moment later in a window, where the bot taps its close button); then the win panel
# waits for the bot. Without an interstitial the win panel shows 2.2 s after the level.
probe="$(mktemp -d)"
"$bin" --headless --dt 0.016666667 --seed 3 --autoplay 1 --data-dir "$probe" --content "$src/content" \
    --events "$probe/events.jsonl" >/dev/null 2>&1
frame_of() { grep -o "\"frame\":[0-9]*,$1" "$probe/events.jsonl" | head -1 | grep -o '^"frame":[0-9]*' | grep -o '[0-9]*'; }
done_frame="$(frame_of '"type":"level_complete"')"
opened="$(frame_of '"type":"ad","format":"interstitial","event":"opened"')"
closed="$(frame_of '"type":"ad","format":"interstitial","event":"closed"')"
served="$(frame_of '"type":"served"')"
rm -rf "$probe"
[ -n "$done_frame" ] || { echo "FAIL: the headless run never completed the level"; exit 1; }
[ -n "$opened" ] && [ -n "$closed" ] || { echo "FAIL: no interstitial after the level"; exit 1; }
[ -n "$served" ] || { echo "FAIL: nothing was served"; exit 1; }
shoot() {  # name frames draw-from [setting]
    local data
    data="$(mktemp -d)"
    xvfb-run -a -s '-screen 0 1080x1920x24' "$bin" --dt 0.016666667 --seed 3 --autoplay 1 --frames "$2" \
        --draw-from "$3" --data-dir "$data" --content "$src/content" --screenshot "$out/$1.png" \
        ${4:+--setting "$4"} >/dev/null 2>"$out/$1.log"
    rm -rf "$data"
    [ -s "$out/$1.png" ] || { echo "FAIL: no picture of the $1"; cat "$out/$1.log"; exit 1; }
}
# Start-up 2 s, loading 3 s, then the level.
for shot in startup:60 loading:200 start:360 run:880 "interstitial:$((opened + 120))" "win:$((closed + 30))"; do
    shoot "${shot%%:*}" "${shot##*:}" "${shot##*:}"
done
shoot start-drawn 360 0
cmp -s "$out/start.png" "$out/start-drawn.png" ||
    { echo "FAIL: the start picture differs when the frames before it are drawn"; exit 1; }
# The camera cuts to the serving view instead of blending into it with less motion.
shoot serve "$served" "$served"
pictures=()
for setting in large-text:win reduced-motion:serve colour-safe:run left-handed:run; do
    name="${setting%%:*}"; changed="${setting##*:}"
    for shot in run:880 "serve:$served" "win:$((closed + 30))"; do
        shoot "${shot%%:*}-$name" "${shot##*:}" "${shot##*:}" "$name"
        pictures+=("$out/${shot%%:*}-$name.png")
    done
    cmp -s "$out/$changed.png" "$out/$changed-$name.png" &&
        { echo "FAIL: the $changed picture does not change with $name"; exit 1; }
done
for p in "${pictures[@]}"; do "$check" "$p" "$out/start.png" >/dev/null || { echo "FAIL: $p"; exit 1; }; done
exec "$check" "$out/startup.png" "$out/loading.png" "$out/start.png" "$out/run.png" "$out/interstitial.png" \
    "$out/win.png"
