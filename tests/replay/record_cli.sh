#!/bin/sh
# record_cli.sh FENNRIG SRC: --record writes a script that --input plays, only
# once the run ends, and refuses at start a file it could not write.
fennrig="$1"; src="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
run() { "$fennrig" --headless --save-dir "$dir/save" --data-dir "$src/assets" --ads off \
          --remote-config http://127.0.0.1:9/ "$@"; }
fail() { echo "$1"; [ -f "$dir/log" ] && tail -5 "$dir/log"; exit 1; }

# A run with no real fingers records an empty play; a scripted one is not a real play.
run --frames 150 --level 3 --input "$src/assets/levels/Level_3.solve.json" --record "$dir/play.json" >"$dir/log" 2>&1 \
  || fail "a recorded run did not end cleanly"
[ "$(cat "$dir/play.json")" = '{"events": []}' ] || fail "unexpected recording: $(cat "$dir/play.json")"
ls "$dir" | grep -q tmp && fail "a temporary file was left behind"
run --frames 5 --input "$dir/play.json" >"$dir/log" 2>&1 || fail "the recording does not replay"
grep -q "^error: $dir/play.json" "$dir/log" && fail "the recording is not a valid input script"

# A run that never starts its frames leaves an earlier recording alone.
echo '{"events": [{"at": 1, "tap": [1, 2]}]}' >"$dir/old.json"
run --frames 0 --record "$dir/old.json" >"$dir/log" 2>&1 || fail "a zero-frame run failed"
grep -q '"tap"' "$dir/old.json" || fail "a run without frames replaced an earlier recording"

# Nowhere to write: refused before the play, with one error line.
if run --frames 5 --record "$dir/missing/play.json" >"$dir/log" 2>&1; then fail "an unwritable --record was accepted"; fi
grep -q "^error: --record: cannot write a recording to \"$dir/missing/play.json\"" "$dir/log" || fail "no error line for --record"
exit 0
