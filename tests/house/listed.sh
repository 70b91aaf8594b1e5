#!/usr/bin/env bash
# Every source and header under src/ is named in the CMakeLists.txt of its folder (or of the nearest
# folder above with one: platform/ for detail/): the libraries list their files, so one left off the list
# would go uncompiled, or its header unseen by every user, without a word from the build.
# Usage: listed.sh SOURCE_DIR
set -uo pipefail
cd "$1/src" || exit 1
missing=0 checked=0
while IFS= read -r file; do
    dir="$(dirname "$file")"
    while [ ! -f "$dir/CMakeLists.txt" ]; do dir="$(dirname "$dir")"; done
    name="${file#"$dir"/}"
    checked=$((checked + 1))
    if ! grep -Eq "(^|[ (])${name//./\\.}([ )]|$)" "$dir/CMakeLists.txt"; then
        echo "FAIL src/$file is not listed in src/$dir/CMakeLists.txt"
        missing=$((missing + 1))
    fi
done < <(find . -mindepth 2 \( -name '*.cpp' -o -name '*.h' \) -printf '%P\n' | sort)
echo "$checked files checked, $missing not listed"
[ "$missing" = 0 ]
