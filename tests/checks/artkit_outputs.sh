#!/bin/sh
# The art kit's committed pictures and prefabs are what tools/artkit writes
# now from parts.json, and no stale generated file is left beside them.
# usage: sh artkit_outputs.sh <fennrig> <source dir>
src="$2"
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

python3 "$src/tools/artkit/make_kit.py" --assets "$dir/assets" || fail "make_kit.py exited $?"
python3 "$src/tools/artkit/make_kit.py" --list >"$dir/list" || fail "make_kit.py --list exited $?"
[ -s "$dir/list" ] || fail "the generator lists no files"

bad=0
while read -r rel; do
    [ -f "$dir/assets/$rel" ] || { echo "listed but not written: $rel"; bad=1; continue; }
    if [ ! -f "$src/assets/$rel" ]; then
        echo "not committed: assets/$rel"; bad=1
    elif ! cmp -s "$dir/assets/$rel" "$src/assets/$rel"; then
        echo "differs from the generator: assets/$rel"; diff "$src/assets/$rel" "$dir/assets/$rel" | head -4 | cut -c1-160; bad=1
    fi
done <"$dir/list"

# Only the generator writes these folders: anything else there is stale.
for folder in art/kit/pins art/kit/walls art/kit/ledges art/kit/grounds prefabs/kit; do
    for f in "$src/assets/$folder"/*; do
        [ -e "$f" ] || continue
        rel="$folder/$(basename "$f")"
        grep -qxF "$rel" "$dir/list" || { echo "not written by the generator: assets/$rel"; bad=1; }
    done
done
[ "$bad" = 0 ] || fail "run python3 tools/artkit/make_kit.py and commit its output"
echo ok
