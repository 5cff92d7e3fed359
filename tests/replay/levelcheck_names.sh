#!/bin/sh
# levelcheck_names.sh LEVELCHECK SRC: the validator names the file, event and
# path of an object path or trace that a level's recorded play cannot find,
# and a wrong play whose "expect" is not one it knows.
levelcheck="$1"; src="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$src/assets" "$dir/assets"
levels="$dir/assets/levels"
fail() { echo "$1"; tail -5 "$dir/log"; exit 1; }

echo '{"expect": "nowin", "events": [{"at": 1, "drag": ["@PoseBefore/Pot", "@PoseBefore/Lid"], "duration": 1}]}' \
  >"$levels/Level_3.lose.lid.json"
if "$levelcheck" "$dir/assets" >"$dir/log" 2>&1; then fail "a path the level lacks passed the validator"; fi
grep -q '^error: levels/Level_3.lose.lid.json: event 0: "@PoseBefore/Lid" does not resolve' "$dir/log" \
  || fail "the validator did not name the file, event and path"

echo '{"expect": "nowin", "events": [{"at": 1, "drag": ["@PoseBefore/Pot", "@Hints/To"], "duration": 1}]}' \
  >"$levels/Level_3.lose.lid.json"
"$levelcheck" "$dir/assets" >"$dir/log" 2>&1 || fail "paths the level has did not pass"

# From the scene's roots: looked up in the GamePlay scene.
echo '{"expect": "nowin", "events": [{"at": 1, "tap": "@/GameCanvas"}, {"at": 2, "tap": "@/GameCanvas/NoSuchButton"}]}' \
  >"$levels/Level_3.lose.lid.json"
if "$levelcheck" "$dir/assets" >"$dir/log" 2>&1; then fail "a scene path that does not exist passed the validator"; fi
grep -q '^error: levels/Level_3.lose.lid.json: event 1: "@/GameCanvas/NoSuchButton" does not resolve' "$dir/log" \
  || fail "the validator did not name the scene path"
grep -q 'event 0' "$dir/log" && fail "a scene path that exists was reported"

echo '{"expect": "loose", "events": []}' >"$levels/Level_3.lose.lid.json"
if "$levelcheck" "$dir/assets" >"$dir/log" 2>&1; then fail "an unknown expect passed the validator"; fi
grep -q '^error: Level_3.lose.lid.json: "expect" must be' "$dir/log" || fail "no error line for the expect"
exit 0
