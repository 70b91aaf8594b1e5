#!/usr/bin/env bash
# The balance report (scripts/balance.py) on a small sample of real runs, or (broken) its refusal of
# events streams it cannot read: exit 1 and a message naming the stream and the line.
# Usage: balance.sh sample|broken <snackline binary> <source dir>
set -u
mode="$1"; bin="$2"; src="$3"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
py=""
for p in python3 /usr/bin/python3; do
    if "$p" -c "import matplotlib" 2>/dev/null; then py="$p"; break; fi
done
[ -n "$py" ] || { echo "no python3 with matplotlib here (scripts/setup.sh installs python3-matplotlib)"; exit 77; }

if [ "$mode" = sample ]; then
    "$py" "$src/scripts/balance.py" --levels 3 --seeds 2 --bin "$bin" --content "$src/content" --out "$dir/out" \
        >"$dir/log" 2>&1 || fail "the report failed: $(tail -3 "$dir/log")"
    for f in report.html coins.png layouts.png hits.png ads_stacking.png; do
        [ -s "$dir/out/$f" ] || fail "no $f"
    done
    # The three levels played are the first three pizza layouts, each scored; the rest are marked unplayed.
    for n in pizza_01 pizza_02 pizza_03; do
        grep -q "<tr><td>$n</td><td>PIZZA</td><td>[0-9]*</td><td>2</td>.*<td>[0-9.]*</td><td>[^<]*</td></tr>" \
            "$dir/out/report.html" || fail "$n is not in the table with two plays and a score"
    done
    grep -q "<td>pizza_04</td>.*not played" "$dir/out/report.html" || fail "an unplayed layout is not marked"
    echo "balance sample ok"
    exit 0
fi

# A stand-in for the game that writes the given stream where --events asks, then exits 0.
broken() {  # broken <name> <stream text> <expected message part>
    local name="$1" text="$2" expect="$3"
    cat >"$dir/$name.sh" <<FAKE
#!/usr/bin/env bash
while [ \$# -gt 0 ]; do [ "\$1" = --events ] && printf '%s' '$text' >"\$2"; shift; done
exit 0
FAKE
    chmod +x "$dir/$name.sh"
    "$py" "$src/scripts/balance.py" --levels 1 --seeds 1 --bin "$dir/$name.sh" --content "$src/content" \
        --out "$dir/$name-out" >"$dir/$name.log" 2>&1; code=$?
    [ "$code" -eq 1 ] || fail "$name: exit $code, not 1: $(cat "$dir/$name.log")"
    grep -q "balance: cannot read the events stream: .*$expect" "$dir/$name.log" ||
        fail "$name: the message does not say why: $(cat "$dir/$name.log")"
    [ ! -e "$dir/$name-out/report.html" ] || fail "$name: a report was written from a broken stream"
}
broken cut '{"t":1.0,"frame":60,"type":"level_start","level":1,"food":"PIZZA"' "events_1.jsonl:1: not an event the game writes"
broken fieldless '{"t":1.0,"frame":60,"type":"level_start","level":1}
' "events_1.jsonl:1: a level_start event without"
broken noise 'hello
' "events_1.jsonl:1: not an event (one JSON object a line)"
broken empty '' "the stream is empty"
broken unfinished '{"t":1.0,"frame":60,"type":"level_start","level":1,"food":"PIZZA","layout":"pizza_01"}
' "no level was completed"
echo "balance broken streams ok"
