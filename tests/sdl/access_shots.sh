#!/usr/bin/env bash
# AccessShots under Xvfb: once with every setting off, once with each of them on, and once with all four.
# Usage: access_shots.sh <AccessShots> <source dir> <output dir>
set -u
export SDL_AUDIODRIVER=dummy
command -v xvfb-run >/dev/null || exit 77
shots="$1"; src="$2"; out="$3"
status=0
run() {  # name settings...
    local name="$1"; shift
    local args=()
    for s in "$@"; do args+=(--setting "$s"); done
    xvfb-run -a -s "-screen 0 600x1000x24" "$shots" "$src/content" "$out/$name" "${args[@]}" || status=1
}
run off
for s in large-text reduced-motion colour-safe left-handed; do run "$s" "$s"; done
run all large-text reduced-motion colour-safe left-handed
exit $status
