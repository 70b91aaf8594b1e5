#!/usr/bin/env bash
# Configures and builds one preset (default: release). Extra cmake cache settings may follow.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
shift || true
werror=()
if [ "${SNACKLINE_WERROR:-OFF}" = "ON" ]; then werror=(-DSNACKLINE_WERROR=ON); fi
cmake --preset "$preset" "${werror[@]}" "$@" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
