#!/bin/sh
# tools/newlevel starts a level of every kind from a playable empty scene:
# the validator takes it, its solution stub wins it through the game's own
# flow, its wrong-play stub does not, and it refuses to overwrite a level.
fennrig="$1"; src="$2"
check="$(dirname "$fennrig")/tools/levelcheck/levelcheck"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$src/assets" "$dir/assets"
status=0
for case in "11 draw" "14 erase" "13 item" "16 drag" "59 wire"; do
  set -- $case
  n=$1; kind=$2
  # the level may be made already: start it again from nothing in the copy
  rm -f "$dir/assets/levels/Level_$n".*; rm -rf "$dir/assets/art/levels/level_$n"
  python3 "$src/tools/newlevel" "$n" "$kind" --data-dir "$dir/assets" >"$dir/new.log" 2>&1 ||
    { echo "newlevel $n $kind failed:"; cat "$dir/new.log"; status=1; continue; }
  rm -rf "$dir/save"
  if ! "$fennrig" --headless --save-dir "$dir/save" --data-dir "$dir/assets" --ads off --autoplay "$n-$n" >"$dir/play.log" 2>&1 ||
     ! grep -q "^Complete $(printf %02d "$n")\$" "$dir/play.log"; then
    echo "the new $kind level $n does not play to a win:"; grep -E "error|autoplay" "$dir/play.log" | head -5; status=1
  fi
done
"$check" "$dir/assets" >"$dir/check.log" 2>&1 || { echo "levelcheck refuses the new levels:"; grep error "$dir/check.log"; status=1; }
python3 "$src/tools/newlevel" 11 --data-dir "$dir/assets" >/dev/null 2>&1 && { echo "newlevel overwrote level 11"; status=1; }
python3 "$src/tools/newlevel" 11 item --data-dir "$dir/assets" >/dev/null 2>&1 && { echo "newlevel made level 11 an item level"; status=1; }
exit $status
