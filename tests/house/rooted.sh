#!/usr/bin/env bash
# Every quoted include under src/ is written from src/ (game/..., platform/... or app/..., no ./ or ../)
# and names no file beside the including one: a quoted include is looked up first relative to the file
# that includes it, and such a path would reach past the walls that the include path builds.
# Usage: rooted.sh SOURCE_DIR
set -uo pipefail
cd "$1/src" || exit 1
bad=0 checked=0
while IFS=: read -r file line header; do
    checked=$((checked + 1))
    if [[ ! "$header" =~ ^(game|platform|app)/ || "$header" =~ (^|/)\.\.?/ ]]; then
        echo "FAIL src/$file:$line: #include \"$header\" is not written from src/"
        bad=$((bad + 1))
    elif [ -e "$(dirname "$file")/$header" ]; then
        echo "FAIL src/$file:$line: #include \"$header\" names a file beside src/$file"
        bad=$((bad + 1))
    fi
done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' . |
         sed -E 's|^\./||; s|^([^:]*):([0-9]+):.*"([^"]*)".*|\1:\2:\3|')
echo "$checked includes checked, $bad not written from src/"
[ "$bad" = 0 ]
