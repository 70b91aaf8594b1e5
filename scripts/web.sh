#!/usr/bin/env bash
# The browser build. Installs what it needs (scripts/setup-web.sh), builds with Debian's Emscripten into
# build/web, and then:
#   scripts/web.sh [serve] [PORT]  serves the page on http://127.0.0.1:PORT/ (default 8080) for a person
#   scripts/web.sh build           only builds
#   scripts/web.sh check           the same seeded autoplay under Node and in the native build
#                                  (build/release, built if missing) must give the same events stream
#   scripts/web.sh test            check, then the browser test (tests/web/browser_test.mjs)
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-serve}"
scripts/setup-web.sh
export NODE_PATH=/usr/share/nodejs  # Emscripten's tools need Debian's node modules (acorn)

build_web() {
  local targets=("$@")
  werror=()
  if [ "${SNACKLINE_WERROR:-OFF}" = "ON" ]; then werror=(-DSNACKLINE_WERROR=ON); fi
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release "${werror[@]}" >/dev/null
  cmake --build build/web -j "$(nproc)" --target "${targets[@]}"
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
        --content content --events "$tmp/native.jsonl" >/dev/null 2>&1
      rm -rf "$tmp/data"
      node build/web/src/snackline-node.js --headless --seed "$seed" --autoplay 12 --data-dir "$tmp/data" \
        --content content --events "$tmp/node.jsonl" >/dev/null 2>&1
      if ! cmp "$tmp/native.jsonl" "$tmp/node.jsonl"; then
        diff "$tmp/native.jsonl" "$tmp/node.jsonl" | head -20
        echo "web: seed $seed: the Node build's events differ from the native build's"
        exit 1
      fi
      echo "web: seed $seed: $(wc -l <"$tmp/node.jsonl") events, the same under Node and natively"
      rm -rf "$tmp/data"
    done
    if [ "$mode" = test ]; then node tests/web/browser_test.mjs build/web/page; fi
    ;;
  serve)
    build_web snackline_page
    port="${2:-8080}"
    echo "web: open http://127.0.0.1:$port/ (Ctrl-C stops the server)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/page
    ;;
  *)
    echo "usage: scripts/web.sh [serve [PORT] | build | check | test]" >&2
    exit 2
    ;;
esac
