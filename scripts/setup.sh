#!/usr/bin/env bash
# Installs every Debian package that building, testing and playing Snackline needs.
# `scripts/setup.sh fuzz` also unpacks libspng's Debian source package under build/fuzz-deps (adding a
# deb-src entry if there is none), which the fuzz build compiles with the fuzzer's instrumentation.
# Quick when everything is already there; uses sudo when not run as root.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev clang-format clang-tidy
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libfontconfig-dev python3-fonttools
  libepoxy-dev libgl-dev libegl-dev libglm-dev
  nlohmann-json3-dev libcli11-dev libcurl4-openssl-dev libspng-dev libstb-dev libbox2d-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  xvfb xauth libgl1-mesa-dri
  python3-matplotlib
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
apt_env=(env DEBIAN_FRONTEND=noninteractive)

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
else
  echo "setup: installing ${missing[*]}"
  $SUDO "${apt_env[@]}" apt-get update -qq
  $SUDO "${apt_env[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "${1:-}" = fuzz ] || exit 0
DEPS=build/fuzz-deps
if compgen -G "$DEPS/libspng-*/spng/spng.c" >/dev/null; then exit 0; fi
scripts/deb-src.sh setup
if ! dpkg-query -W -f='${Status}' dpkg-dev 2>/dev/null | grep -q "install ok installed"; then
  $SUDO "${apt_env[@]}" apt-get install -y -qq --no-install-recommends dpkg-dev
fi
echo "setup: fetching the libspng source package"
mkdir -p "$DEPS"
(cd "$DEPS" && apt-get source -qq libspng 2>&1 | grep -v '^dpkg-source: info' || true)
compgen -G "$DEPS/libspng-*/spng/spng.c" >/dev/null || { echo "setup: libspng's source is missing"; exit 1; }
