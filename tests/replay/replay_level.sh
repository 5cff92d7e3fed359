#!/bin/sh
# replay_level.sh FENNRIG SRC N: the recorded solution of level N wins it from
# a fresh start through the game's own flow and logs "Complete NN".
fennrig="$1"; src="$2"; n="$3"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
if ! "$fennrig" --headless --save-dir "$dir/save" --data-dir "$src/assets" --remote-config http://127.0.0.1:9/ --autoplay "$n-$n" >"$dir/log" 2>&1; then
  echo "Level_$n: the recorded solution did not win:"; tail -5 "$dir/log"; exit 1
fi
grep -q "^Complete $(printf %02d "$n")\$" "$dir/log" || { echo "Level_$n: no Complete line"; tail -5 "$dir/log"; exit 1; }
exit 0
