#!/bin/sh
# --level N stores N as the current level; other keys are kept.
# usage: sh cli_level.sh <fennrig> <source dir>
bin="$1"; src="$2"
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf '{"ints": {"LastLevelKey": 9, "CurrentLevelKey": 2}, "strings": {"adsInfor0": "kept"}}\n' >"$dir/prefs.json"
"$bin" --headless --frames 1 --save-dir "$dir" --data-dir "$src/assets" --level 5 2>"$dir/err" || fail "exited $?"
grep -Eq '"CurrentLevelKey": *5([^0-9]|$)' "$dir/prefs.json" || { cat "$dir/prefs.json"; fail "CurrentLevelKey is not 5"; }
grep -Eq '"LastLevelKey": *9([^0-9]|$)' "$dir/prefs.json" || fail "LastLevelKey was lost"
grep -q '"adsInfor0": *"kept"' "$dir/prefs.json" || fail "a string key was lost"

"$bin" --headless --frames 1 --save-dir "$dir" --data-dir "$src/assets" --level 101 2>>"$dir/err" || fail "--level 101 exited $?"
grep -Eq '"CurrentLevelKey": *101([^0-9]|$)' "$dir/prefs.json" || fail "CurrentLevelKey is not 101"
echo ok
