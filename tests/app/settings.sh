#!/usr/bin/env bash
# The bot with each accessibility setting on once, and with all four: every run finishes its levels, the
# setting is kept in prefs.txt, and the events stream is the one of a run with every setting off (the
# settings change how the game looks and moves on screen, never what happens in it).
# Usage: settings.sh <snackline binary> <source dir>
set -u
bin="$1"; src="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
play() {  # name settings...
    local name="$1"; shift
    local args=()
    for s in "$@"; do args+=(--setting "$s"); done
    "$bin" --headless --seed 7 --autoplay 3 --data-dir "$dir/$name" --content "$src/content" \
        --events "$dir/$name.jsonl" "${args[@]}" >/dev/null 2>"$dir/$name.err" ||
        { echo "FAIL: the run with '$name' failed"; cat "$dir/$name.err"; exit 1; }
    [ "$(grep -c '"type":"level_complete"' "$dir/$name.jsonl")" = 3 ] ||
        { echo "FAIL: the run with '$name' did not complete its 3 levels"; exit 1; }
    sed "s#$dir/$name#<data>#g" "$dir/$name.jsonl" >"$dir/$name.norm"
}
play off
keys=(large-text:LARGE_TEXT reduced-motion:REDUCED_MOTION colour-safe:COLOUR_SAFE left-handed:LEFT_HANDED)
for pair in "${keys[@]}"; do
    name="${pair%%:*}"; key="${pair##*:}"
    play "$name" "$name"
    grep -q "^$key	1$" "$dir/$name/prefs.txt" || { echo "FAIL: $name is not kept in prefs.txt"; exit 1; }
    cmp -s "$dir/off.norm" "$dir/$name.norm" || { echo "FAIL: '$name' changed the events stream"; exit 1; }
done
play all large-text reduced-motion colour-safe left-handed
cmp -s "$dir/off.norm" "$dir/all.norm" || { echo "FAIL: every setting on changed the events stream"; exit 1; }
echo "settings ok: 6 runs, one events stream"
