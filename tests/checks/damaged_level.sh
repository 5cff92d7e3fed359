#!/bin/sh
# A damaged level file gives one error line naming it, and the game runs on.
fennrig="$1"; src="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$src/assets" "$dir/assets"
head -c 700 "$src/assets/levels/Level_2.json" > "$dir/assets/levels/Level_2.json"
"$fennrig" --headless --save-dir "$dir/save" --data-dir "$dir/assets" --level 2 --frames 60 2>"$dir/log"
rc=$?
[ $rc -eq 0 ] || { echo "exit status $rc"; cat "$dir/log"; exit 1; }
n=$(grep -c '^error: levels/Level_2.json' "$dir/log")
[ "$n" -eq 1 ] || { echo "expected one error line naming levels/Level_2.json, got $n"; cat "$dir/log"; exit 1; }
exit 0
