#!/bin/sh
# Redrawing only the parts of the screen that changed gives the pictures a
# whole redraw of every frame gives, and a run gives the same pictures every
# time (pictures made on worker threads are taken at fixed frames): the
# solutions of a drawing, a pulling and a wire level, and a wrong play,
# screenshotted through their opening, play and win popup.
# usage: sh redraw_changed_parts.sh <fennrig> <source dir>
bin="$1"; src="$2"
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

frames="1 2 45 90 150 240 330 420 520"
play() {  # play TAG LEVEL INPUT FULL_REDRAW
  shots=""
  for f in $frames; do shots="$shots --screenshot $f:$dir/$1_$f.png"; done
  FENNRIG_FULL_REDRAW=$4 "$bin" --headless --seed 1 --save-dir "$dir/save_$1" --data-dir "$src/assets" \
    --remote-config http://127.0.0.1:9/none --level "$2" --input "$src/assets/levels/$3" $shots --frames 530 \
    >"$dir/$1.log" 2>&1 || echo "exit $?" >>"$dir/$1.log"
}

for case in "2 Level_2.solve.json" "9 Level_9.solve.json" "8 Level_8.lose.json" "53 Level_53.solve.json"; do
  set -- $case
  tag=$1
  play "part$tag" "$1" "$2" 0 &
  play "again$tag" "$1" "$2" 0 &
  play "whole$tag" "$1" "$2" 1 &
done
wait
for case in "2 Level_2.solve.json" "9 Level_9.solve.json" "8 Level_8.lose.json" "53 Level_53.solve.json"; do
  set -- $case
  for run in part again whole; do
    ! grep -q "^exit " "$dir/$run$1.log" || { tail -3 "$dir/$run$1.log"; fail "$2 ($run) failed"; }
  done
  for f in $frames; do
    [ -f "$dir/whole$1_$f.png" ] || fail "$2: no screenshot of frame $f"
    cmp -s "$dir/part$1_$f.png" "$dir/whole$1_$f.png" || fail "$2 frame $f: the changed parts differ from a whole redraw"
    cmp -s "$dir/part$1_$f.png" "$dir/again$1_$f.png" || fail "$2 frame $f: a second run drew another picture"
  done
done
echo ok
