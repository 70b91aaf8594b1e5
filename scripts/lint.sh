#!/usr/bin/env bash
# Style and static checks: every C++ file must be as clang-format leaves it, and the files changed since
# BASE (default: the last 8 commits along main, a merge counting as one) must pass the repository's clang-tidy checks.
# Usage: scripts/lint.sh [BASE]     (needs the release build's compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
base="${1:-}"
if [ -z "$base" ]; then
    base="$(git rev-list --first-parent --max-count=9 HEAD | tail -n 1)"
fi
mapfile -t all < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp')
if ! clang-format --dry-run --Werror "${all[@]}" 2>/tmp/snackline-format.log; then
    echo "FAIL: these files are not formatted (run clang-format -i on them):"
    grep -o '^[^:]*\.\(cpp\|h\)' /tmp/snackline-format.log | sort -u
    exit 1
fi
echo "format ok: ${#all[@]} files"
mapfile -t changed < <(git diff --name-only --diff-filter=AM "$base" HEAD -- 'src/*.cpp' || true)
if [ ${#changed[@]} -eq 0 ]; then
    echo "tidy ok: no source file changed since $(git rev-parse --short "$base")"
    exit 0
fi
run-clang-tidy -p build/release -j "$(nproc)" -quiet "${changed[@]}" >/tmp/snackline-tidy.log 2>&1 || {
    grep -E 'error:|warning:' /tmp/snackline-tidy.log | sed 's/\x1b\[[0-9;]*m//g' | sort -u | head -40
    echo "FAIL: clang-tidy"
    exit 1
}
echo "tidy ok: ${#changed[@]} changed files"
