#!/usr/bin/env bash
# Builds each walls probe and passes only when every probe fails for the missing header of its one include
# (gcc: "<header>: No such file or directory", clang: "'<header>' file not found") and the control builds.
# A probe that builds, or fails for anything else, is a hole in the walls or a broken probe.
# Usage: walls.sh CMAKE BUILD_DIR [--control] TARGET=SOURCE ...
set -uo pipefail
cmake="$1" build="$2"
shift 2
failures=0 probes=0 control=0
expect_build=0
for arg in "$@"; do
    if [ "$arg" = --control ]; then expect_build=1; continue; fi
    target="${arg%%=*}" source="${arg#*=}"
    header="$(sed -n 's/^#include "\(.*\)"$/\1/p' "$source")"
    line="$(grep -n '^#include' "$source" | cut -d: -f1)"
    if [ -z "$header" ] || [ "$(grep -c '^#include' "$source")" != 1 ]; then
        echo "FAIL $target: $source must hold exactly one quoted include"
        failures=$((failures + 1))
        expect_build=0
        continue
    fi
    log="$("$cmake" --build "$build" --target "$target" 2>&1)"
    status=$?
    if [ "$expect_build" = 1 ]; then
        control=$((control + 1))
        if [ $status -ne 0 ]; then
            echo "FAIL $target: the control (#include \"$header\") does not build:"
            echo "$log" | tail -20
            failures=$((failures + 1))
        else
            echo "ok   $target builds (#include \"$header\")"
        fi
    else
        probes=$((probes + 1))
        quoted="$(printf '%s' "$header" | sed 's/[.[\*^$/]/\\&/g')"
        if [ $status -eq 0 ]; then
            echo "FAIL $target: #include \"$header\" was found: the wall has a hole"
            failures=$((failures + 1))
        elif ! grep -Eq "$(basename "$source"):$line:[0-9]+: fatal error: ($quoted: No such file or directory|'$quoted' file not found)" <<<"$log"; then
            echo "FAIL $target: failed, but not for a missing $header:"
            echo "$log" | tail -20
            failures=$((failures + 1))
        else
            echo "ok   $target cannot find $header"
        fi
    fi
    expect_build=0
done
if [ "$control" = 0 ]; then
    echo "FAIL: no control probe given"
    failures=$((failures + 1))
fi
echo "$probes probes and $control control checked, $failures failed"
[ "$failures" = 0 ]
