#!/usr/bin/env bash
# Every test case has a readable name that is the same at every listing: no parameter printed as raw
# bytes (they hold heap addresses), and two listings alike.
# Usage: test_names.sh <test binary>...
set -u
fail() { echo "FAIL: $*"; exit 1; }
for bin in "$@"; do
    first="$("$bin" --gtest_list_tests)" || fail "$bin cannot list its tests"
    second="$("$bin" --gtest_list_tests)" || fail "$bin cannot list its tests"
    dumps="$(grep -c "byte object" <<<"$first")"
    [ "$dumps" -eq 0 ] || fail "$bin: $dumps parameters printed as bytes, e.g. $(grep -m1 "byte object" <<<"$first" | cut -c1-120)"
    [ "$first" = "$second" ] || fail "$bin: test names differ between two listings"
done
echo "test names ok"
