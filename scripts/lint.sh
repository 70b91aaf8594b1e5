#!/usr/bin/env bash
# Style and static checks: every C++ file must be as clang-format leaves it, and every source under src/
# that the release build compiles must pass the repository's clang-tidy checks. With BASE, a quick local
# run: clang-tidy only over those sources changed since that commit.
# Usage: scripts/lint.sh [BASE]     (needs the release build's compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
base="${1:-}"
mapfile -t all < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp')
if ! clang-format --dry-run --Werror "${all[@]}" 2>/tmp/snackline-format.log; then
    echo "FAIL: these files are not formatted (run clang-format -i on them):"
    grep -o '^[^:]*\.\(cpp\|h\)' /tmp/snackline-format.log | sort -u
    exit 1
fi
echo "format ok: ${#all[@]} files"

# Every source of the game and the engine that this build compiles (the browser's variants have no entry
# in its compile_commands.json: its fetch() transport, stb_truetype raster, backend and page).
mapfile -t sources < <(python3 scripts/tidy_units.py --list build/release | sed "s|^$PWD/||" | grep '^src/')
if [ -n "$base" ]; then
    mapfile -t sources < <(git diff --name-only --diff-filter=AM "$base" HEAD -- "${sources[@]}")
fi
if [ ${#sources[@]} -eq 0 ]; then
    echo "tidy ok: no source to check${base:+ changed since $(git rev-parse --short "$base")}"
    exit 0
fi
# One translation unit per library (scripts/tidy_units.py): the system headers are parsed and matched once
# a library rather than once a file, which makes the whole tree about four times cheaper to check.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
python3 scripts/tidy_units.py build/release "$(nproc)" "${sources[@]}" >"$log" 2>&1 || {
    grep -E 'error:|warning:' "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u | head -40
    echo "FAIL: clang-tidy"
    exit 1
}
echo "tidy ok: ${#sources[@]} sources"
