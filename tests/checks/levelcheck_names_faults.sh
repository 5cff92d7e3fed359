#!/bin/sh
# The validator names every broken level file with its object and field:
# a required reference left out, a marker the level does not list, a
# drawing level without markers to pass.
fennrig="$1"; src="$2"
check="$(dirname "$fennrig")/tools/levelcheck/levelcheck"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$src/assets" "$dir/assets"
python3 - "$dir/assets/levels" <<'PY'
import json, sys
d = sys.argv[1]
def edit(n, change):
    p = f"{d}/Level_{n}.json"
    doc = json.load(open(p))
    change(doc["components"][0])
    json.dump(doc, open(p, "w"))
edit(3, lambda c: c.pop("Pos"))
edit(10, lambda c: c.pop("Pos"))
edit(18, lambda c: c.update(listLevelHint=[]))
edit(8, lambda c: c.update(poseLose=None))
# A level taken away is listed as not made yet.
import os
os.remove(f"{d}/Level_1.json")
# The same level written out longhand, past a pulling level's 600 lines.
p = f"{d}/Level_9.json"
json.dump(json.load(open(p)), open(p, "w"), indent=12)
PY
"$check" "$dir/assets" >"$dir/out" 2>&1 && { echo "levelcheck passed broken files"; cat "$dir/out"; exit 1; }
status=0
for want in "levels/Level_3.json: Level_3: Level_3.Pos: required" \
            "levels/Level_10.json: Level_10: Level_10.Pos: required" \
            "levels/Level_18.json: Level_18: Level_18.listLevelHint" \
            "levels/Level_8.json: Level_8: Level_8.poseLose: required" \
            "levels/Level_9.json: [0-9]* lines; a pulling level keeps to 600"; do
  grep -q "^error: $want" "$dir/out" || { echo "no line \"error: $want\""; status=1; }
done
grep -Eq "levels not made yet: 1(,|$)" "$dir/out" || { echo "the missing levels are not listed"; status=1; }
[ $status -eq 0 ] || cat "$dir/out"
exit $status
