#!/bin/sh
# A headless run of 120 frames ends normally and creates its save directory;
# --help prints the usage and exits 0.
# usage: sh cli_headless_run.sh <fennrig> <source dir>
bin="$1"; src="$2"
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --headless --frames 120 --save-dir "$dir/save" --data-dir "$src/assets" 2>"$dir/err"
rc=$?
[ "$rc" -eq 0 ] || { cat "$dir/err"; fail "headless run exited $rc"; }
[ -d "$dir/save" ] || fail "the save directory was not created"

"$bin" --help >"$dir/out" 2>&1 || fail "--help exited $?"
grep -q "^usage: fennrig" "$dir/out" || fail "--help printed no usage"
for opt in --headless --save-dir --data-dir --level --frames --dt --seed --help; do
  grep -q -- "$opt" "$dir/out" || fail "usage lacks $opt"
done
echo ok
