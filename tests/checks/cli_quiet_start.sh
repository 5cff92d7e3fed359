#!/bin/sh
# A fresh start is quiet and private: no error line, no outside address in
# the shipped settings, the per-frame traces only with --verbose; --help tells
# the desktop's keys and the mouse pinch; a screenshot of a frame the run
# never draws fails the run instead of writing nothing.
# usage: sh cli_quiet_start.sh <fennrig> <source dir>
bin="$1"; src="$2"
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The shipped settings name no remote configuration address.
grep -q '"remoteConfigUrl": ""' "$src/assets/config/deploy.json" || fail "deploy.json names a remote configuration address"

"$bin" --headless --frames 90 --save-dir "$dir/save" --data-dir "$src/assets" 2>"$dir/err"
rc=$?
[ "$rc" -eq 0 ] || { cat "$dir/err"; fail "a fresh start exited $rc"; }
if grep -q '^error: ' "$dir/err"; then cat "$dir/err"; fail "a fresh start logged an error line"; fi

# A swipe's traces: only with --verbose.
cat >"$dir/swipe.json" <<'JSON'
{"events": [{"at": 1.0, "drag": [[200, 700], [500, 700]], "duration": 0.3}]}
JSON
"$bin" --headless --frames 120 --save-dir "$dir/s2" --data-dir "$src/assets" --level 9 --input "$dir/swipe.json" 2>"$dir/quiet"
"$bin" --headless --frames 120 --save-dir "$dir/s3" --data-dir "$src/assets" --level 9 --input "$dir/swipe.json" --verbose 2>"$dir/loud"
if grep -qx 'Cat' "$dir/quiet"; then fail "a trace line without --verbose"; fi
grep -qx 'Cat' "$dir/loud" || fail "--verbose shows no trace line"

"$bin" --help >"$dir/help" 2>&1 || fail "--help exited $?"
for what in --verbose "Ctrl + wheel" "right-button drag" Esc F11 "  M "; do
  grep -q -- "$what" "$dir/help" || fail "--help does not tell \"$what\""
done

# Frames count from 0: --frames 10 draws 0 to 9.
"$bin" --headless --frames 10 --save-dir "$dir/s4" --data-dir "$src/assets" --screenshot "9:$dir/last.png" 2>"$dir/shot"
[ $? -eq 0 ] && [ -s "$dir/last.png" ] || { cat "$dir/shot"; fail "the last frame's screenshot was not written"; }
"$bin" --headless --frames 10 --save-dir "$dir/s5" --data-dir "$src/assets" --screenshot "10:$dir/never.png" 2>"$dir/shot"
rc=$?
[ "$rc" -ne 0 ] || fail "a screenshot of a frame never drawn exited 0"
grep -q '^error: --screenshot 10:' "$dir/shot" || { cat "$dir/shot"; fail "no error line for the missed screenshot"; }
[ ! -e "$dir/never.png" ] || fail "a file was written for a frame never drawn"
echo ok
