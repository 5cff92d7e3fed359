#!/bin/sh
# Every picture that a level, prefab or skeleton names exists, so moving art
# (into the kit, say) cannot leave a level drawing nothing.
# usage: sh art_paths.sh <fennrig> <source dir>
src="$2"
cd "$src/assets" || exit 1
missing=$(grep -rhoE '"(sprite|image|texture)": *"[^"]+"' levels prefabs art --include='*.json' |
    sed -E 's/^"[a-z]+": *"//; s/"$//' | sort -u |
    while read -r rel; do [ -f "$rel" ] || echo "$rel"; done)
if [ -n "$missing" ]; then
    echo "FAIL: named but missing under assets/:"; echo "$missing"
    grep -rlF "$(echo "$missing" | head -1)" levels prefabs art --include='*.json' | sed 's/^/  named in /'
    exit 1
fi
echo ok
