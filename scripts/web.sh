#!/usr/bin/env bash
# The browser build. Installs what it needs (scripts/setup-web.sh), builds with Debian's Emscripten into
# build/web (the page's files precompressed beside them, scripts/web_pack.py), and then:
#   scripts/web.sh [serve] [PORT]  serves the page on http://127.0.0.1:PORT/ (default 8080) for a person,
#                                  compressed as a static host should (scripts/serve.py)
#   scripts/web.sh build           only builds
#   scripts/web.sh check           the same seeded autoplay under Node and in the native build
#                                  (build/release, built if missing) must give the same events stream,
#                                  and each build's recording of it must replay in the other to the
#                                  same events (log lines aside)
#   scripts/web.sh test            check, then the browser test (tests/web/browser_test.mjs)
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-serve}"
scripts/setup-web.sh
export NODE_PATH=/usr/share/nodejs  # Emscripten's tools need Debian's node modules (acorn)

# The game's coroutines need WebAssembly tail calls: Node 20 has them, Debian 12's own Node 18 only with
# --experimental-wasm-return_call. A tiny module using return_call tells which, and every node below
# (the Node build and the browser test) gets the flag where it is needed.
tail_call_probe='process.exit(WebAssembly.validate(new Uint8Array([0,97,115,109,1,0,0,0,1,4,1,96,0,0,3,2,1,0,10,6,1,4,0,18,0,11])) ? 0 : 1)'
node_flags=()
if ! command node -e "$tail_call_probe" 2>/dev/null; then
  if command node --experimental-wasm-return_call -e "$tail_call_probe" 2>/dev/null; then
    node_flags=(--experimental-wasm-return_call)
  else
    echo "web: this Node ($(command node --version)) runs no WebAssembly tail calls, which the game needs"
    exit 1
  fi
fi
node() { command node "${node_flags[@]}" "$@"; }

# Fails the check when the two streams differ (the first differences shown).
same() {
  if ! cmp -s "$1" "$2"; then
    diff "$1" "$2" | head -20 || true
    echo "web: $3"
    exit 1
  fi
}

# The same, leaving out the log lines (one names the data folder, which a replay makes for itself).
same_but_logs() {
  grep -v '"type":"log"' "$1" >"$1.events" || true
  grep -v '"type":"log"' "$2" >"$2.events" || true
  if [ ! -s "$1.events" ]; then echo "web: $1 holds no events"; exit 1; fi
  same "$1.events" "$2.events" "$3"
}

# The replay's own data folder (named by a log line of its stream) is gone once it has ended.
replay_dir_gone() {
  local dir
  dir=$(grep -o '"text":"Application\. [^"]*' "$1" | head -1 | sed 's/.*Application\. //')
  if [ -z "$dir" ] || [ -e "$dir" ]; then
    echo "web: the replay's data folder ${dir:-(not named)} is left behind"
    exit 1
  fi
}

build_web() {
  local targets=("$@")
  werror=()
  if [ "${SNACKLINE_WERROR:-OFF}" = "ON" ]; then werror=(-DSNACKLINE_WERROR=ON); fi
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release "${werror[@]}" >/dev/null
  cmake --build build/web -j "$(nproc)" --target "${targets[@]}"
  if [[ " ${targets[*]} " == *" snackline_page "* ]]; then python3 scripts/web_pack.py build/web/page; fi
}

case "$mode" in
  build)
    build_web snackline snackline_page
    ;;
  check | test)
    if [ "$mode" = test ]; then build_web snackline snackline_page; else build_web snackline; fi
    if [ ! -x build/release/src/snackline ]; then scripts/setup.sh && scripts/build.sh release; fi
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    for seed in 11 5; do
      # The same data folder for both (its path shows in a log line), empty at each start.
      build/release/src/snackline --headless --seed "$seed" --autoplay 12 --data-dir "$tmp/data" \
        --content content --events "$tmp/native.jsonl" --record "$tmp/native.rec" >/dev/null 2>&1
      rm -rf "$tmp/data"
      node build/web/src/snackline-node.js --headless --seed "$seed" --autoplay 12 --data-dir "$tmp/data" \
        --content content --events "$tmp/node.jsonl" --record "$tmp/node.rec" >/dev/null 2>&1
      same "$tmp/native.jsonl" "$tmp/node.jsonl" "seed $seed: the Node build's events differ from the native build's"
      echo "web: seed $seed: $(wc -l <"$tmp/node.jsonl") events, the same under Node and natively"
      rm -rf "$tmp/data"
      # Each session replayed by the other build (in a data folder the replay makes for itself).
      node build/web/src/snackline-node.js --headless --replay "$tmp/native.rec" --content content \
        --events "$tmp/node-replay.jsonl" >/dev/null 2>&1
      replay_dir_gone "$tmp/node-replay.jsonl"
      same_but_logs "$tmp/native.jsonl" "$tmp/node-replay.jsonl" "seed $seed: the native recording replays otherwise under Node"
      build/release/src/snackline --headless --replay "$tmp/node.rec" --content content \
        --events "$tmp/native-replay.jsonl" >/dev/null 2>&1
      same_but_logs "$tmp/node.jsonl" "$tmp/native-replay.jsonl" "seed $seed: the Node recording replays otherwise natively"
      echo "web: seed $seed: recorded natively and replayed under Node, and the other way, the same events"
    done
    # Time steps as a window's (uneven, with long decimals) read and summed alike by both builds.
    sed -E 's/^\{"f":([0-9]+),"dt":[^,}]*/{"f":\1/; s/^\{"f":([0-9]+)([,}])/{"f":\1,"dt":0.01\17\2/' \
      "$tmp/native.rec" >"$tmp/uneven.rec"
    build/release/src/snackline --headless --replay "$tmp/uneven.rec" --content content \
      --events "$tmp/native-uneven.jsonl" >/dev/null 2>&1 || true
    node build/web/src/snackline-node.js --headless --replay "$tmp/uneven.rec" --content content \
      --events "$tmp/node-uneven.jsonl" >/dev/null 2>&1 || true
    same_but_logs "$tmp/native-uneven.jsonl" "$tmp/node-uneven.jsonl" "uneven time steps replay otherwise under Node"
    echo "web: uneven time steps: $(wc -l <"$tmp/node-uneven.jsonl") events, replayed the same under Node and natively"
    if [ "$mode" = test ]; then node tests/web/browser_test.mjs build/web/page; fi
    ;;
  serve)
    build_web snackline_page
    port="${2:-8080}"
    echo "web: open http://127.0.0.1:$port/ (Ctrl-C stops the server)"
    exec python3 scripts/serve.py build/web/page --port "$port" --bind 127.0.0.1
    ;;
  *)
    echo "usage: scripts/web.sh [serve [PORT] | build | check | test]" >&2
    exit 2
    ;;
esac
