#!/bin/sh
# A damaged save file gives an "error: " line, is moved aside (still there),
# and the run goes on normally from the defaults.
# usage: sh cli_damaged_save.sh <fennrig> <source dir>
bin="$1"; src="$2"
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf '\001\002 this is not json {{{' >"$dir/prefs.json"
"$bin" --headless --frames 30 --save-dir "$dir" --data-dir "$src/assets" 2>"$dir/err"
rc=$?
[ "$rc" -eq 0 ] || { cat "$dir/err"; fail "exited $rc after a damaged save file"; }
grep -q "^error: .*prefs.json" "$dir/err" || { cat "$dir/err"; fail "no error line names the save file"; }
n=$(grep -c "^error: .*prefs.json" "$dir/err")
[ "$n" -eq 1 ] || fail "$n error lines about the save file, want 1"
aside=$(ls "$dir" | grep -c '^prefs.json.damaged')
[ "$aside" -eq 1 ] || fail "the damaged file was not kept aside ($aside copies)"
grep -q "this is not json" "$dir"/prefs.json.damaged* || fail "the kept copy lost its content"

# The next run starts cleanly.
"$bin" --headless --frames 5 --save-dir "$dir" --data-dir "$src/assets" --level 3 2>"$dir/err2" || fail "second run failed"
grep -q "prefs.json" "$dir/err2" && { cat "$dir/err2"; fail "the second run still complains about the save file"; }
echo ok
