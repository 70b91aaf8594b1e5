#!/usr/bin/env bash
# Adds the deb-src entry for Debian's bookworm sources (and refreshes the lists) unless it is there: the
# browser build and the fuzz build unpack source packages (Box2D, libspng, zlib) with apt-get source.
# Usage: scripts/deb-src.sh TAG   (TAG names the caller in the line it prints)
set -euo pipefail
SRC_LIST=/etc/apt/sources.list.d/snackline-src.sources
[ -f "$SRC_LIST" ] && exit 0
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "${1:-setup}: adding the deb-src entry $SRC_LIST"
$SUDO tee "$SRC_LIST" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
