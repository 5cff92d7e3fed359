#!/bin/sh
# Bad command lines exit 2 with the usage on standard error and touch nothing.
# usage: sh cli_bad_options.sh <fennrig> <source dir>
bin="$1"; src="$2"
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
status=0

expect2() {
  run2 "$@" --save-dir "$dir/save"
}
# Like expect2, without adding a save directory.
run2() {
  "$bin" "$@" --data-dir "$src/assets" >"$dir/out" 2>"$dir/err"
  rc=$?
  if [ "$rc" -ne 2 ]; then echo "FAIL: $* exited $rc, want 2"; status=1; return; fi
  grep -q "usage: fennrig" "$dir/err" || { echo "FAIL: $* printed no usage on stderr"; status=1; }
}

expect2 --no-such-option
expect2 --headless --bogus
expect2 --level 0
expect2 --level 102
expect2 --level five
expect2 --level
expect2 --frames x
expect2 --frames -3
expect2 --dt 0
expect2 --seed 1.5
expect2 --headless=yes
expect2 --frames 1 --frames 2
run2 --headless --frames 1 --save-dir=
[ -e "$dir/save/prefs.json" ] && { echo "FAIL: a refused command line wrote preferences"; status=1; }
[ "$status" -eq 0 ] && echo ok
exit $status
