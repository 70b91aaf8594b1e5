#!/usr/bin/env bash
# Installs what the browser build and its test need: Debian's Emscripten and Chromium, the Debian
# sources of Box2D, libspng and zlib (unpacked under build/web-deps, built by our CMake for the browser),
# Debian's brotli and gzip (the page's files precompressed), and playwright-core from npm under tests/web
# (it drives the system Chromium; no browser is downloaded).
# Quick when everything is there; uses sudo when not run as root.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(emscripten chromium dpkg-dev gzip brotli python3 python3-fonttools fonts-dejavu-core)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
apt_env=(env DEBIAN_FRONTEND=noninteractive)

# Box2D ships only for the host: its source package needs a deb-src entry.
updated=no
if [ ! -f /etc/apt/sources.list.d/snackline-src.sources ]; then
  scripts/deb-src.sh setup-web
  updated=yes
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then missing+=("$p"); fi
done
# Node.js and npm run the Node build and the browser test; a machine may have its own, newer ones.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then missing+=(nodejs npm); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-web: installing ${missing[*]}"
  if [ "$updated" = no ]; then $SUDO "${apt_env[@]}" apt-get update -qq; fi
  $SUDO "${apt_env[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

DEPS=build/web-deps
# Box2D, libspng and zlib (Emscripten's own zlib is a port, which it would download): their Debian
# source packages, unpacked here and built by cmake/Web.cmake.
fetch_source() {
  local package="$1" marker="$2"
  if ! compgen -G "$DEPS/$marker" >/dev/null; then
    echo "setup-web: fetching the $package source package"
    mkdir -p "$DEPS"
    (cd "$DEPS" && apt-get source -qq "$package" 2>&1 | grep -v '^dpkg-source: info' || true)
    compgen -G "$DEPS/$marker" >/dev/null || { echo "setup-web: $package's source is missing"; exit 1; }
  fi
}
fetch_source box2d 'box2d-*/CMakeLists.txt'
fetch_source libspng 'libspng-*/spng/spng.c'
fetch_source zlib 'zlib-*/inflate.c'

if [ ! -d tests/web/node_modules/playwright-core ]; then
  echo "setup-web: installing playwright-core"
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
echo "setup-web: ready"
