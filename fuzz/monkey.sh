#!/bin/sh
# monkey.sh FENNRIG DATA_DIR RUNS [JOBS]: plays every level of DATA_DIR RUNS
# times with random taps, drags, pinches and finger steps (a new script and
# seed each run), JOBS runs at a time, offline. A run fails when the game
# does not end normally or a sanitizer reports; its script and log are kept
# in the working folder (monkey-Level_N-R.json / .log). Prints the counts.

# The events of run $2 of level $1: 30 to 60 in about 20 s of game time.
script() {
  awk -v seed="$1$2" 'BEGIN {
    srand(seed); n = 30 + int(rand() * 31); t = 0.5
    printf "{\"events\": ["
    for (i = 0; i < n; i++) {
      t += rand() * 0.6; x = int(rand() * 720); y = int(rand() * 1280); k = rand()
      if (i) printf ", "
      if (k < 0.4) printf "{\"at\": %.2f, \"tap\": [%d, %d]}", t, x, y
      else if (k < 0.75) {
        printf "{\"at\": %.2f, \"drag\": [[%d, %d]", t, x, y
        for (p = 0; p < 1 + int(rand() * 4); p++) printf ", [%d, %d]", int(rand() * 720), int(rand() * 1280)
        d = 0.1 + rand(); printf "], \"duration\": %.2f}", d; t += d
      } else if (k < 0.85) {
        d = 0.2 + rand(); printf "{\"at\": %.2f, \"pinch\": {\"center\": [%d, %d], \"from\": %d, \"to\": %d, \"duration\": %.2f}}", t, 100 + int(rand() * 520), 100 + int(rand() * 1080), 20 + int(rand() * 400), 20 + int(rand() * 400), d; t += d
      } else {
        f = int(rand() * 2); printf "{\"at\": %.2f, \"down\": [%d, %d], \"finger\": %d}, ", t, x, y, f
        t += 0.1 + rand() * 0.3; printf "{\"at\": %.2f, \"move\": [%d, %d], \"finger\": %d}, ", t, int(rand() * 720), int(rand() * 1280), f
        t += 0.1 + rand() * 0.3; printf "{\"at\": %.2f, \"up\": [%d, %d], \"finger\": %d}", t, int(rand() * 720), int(rand() * 1280), f
      }
    }
    printf "]}\n"
  }'
}

# One run: monkey.sh --one FENNRIG DATA_DIR WORK LEVEL RUN
if [ "$1" = --one ]; then
  bin="$2"; data="$3"; work="$4"; n="$5"; r="$6"; name="Level_$n-$r"
  script "$n" "$r" > "$work/$name.json"
  "$bin" --headless --save-dir "$work/save-$name" --data-dir "$data" --remote-config= --ads local --seed "$r" \
    --level "$n" --input "$work/$name.json" --frames 1500 > "$work/$name.log" 2>&1
  rc=$?
  if [ $rc -ne 0 ] || grep -q "Sanitizer\|runtime error:\|terminate called\|Assertion" "$work/$name.log"; then
    cp "$work/$name.json" "monkey-$name.json"; cp "$work/$name.log" "monkey-$name.log"; echo "FAIL $name (exit $rc)"
  else
    echo "ok $name"
  fi
  rm -rf "$work/save-$name" "$work/$name.log" "$work/$name.json"
  exit 0
fi

bin="$1"; data="$2"; runs="$3"; jobs="${4:-1}"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
levels=$(ls "$data/levels" | sed -n 's/^Level_\([0-9]*\)\.json$/\1/p' | sort -n)
for n in $levels; do
  r=1
  while [ $r -le "$runs" ]; do echo "$n $r"; r=$((r + 1)); done
done | xargs -P "$jobs" -n 2 sh "$0" --one "$bin" "$data" "$work" > "$work/results"
total=$(wc -l < "$work/results"); failed=$(grep -c '^FAIL' "$work/results")
grep '^FAIL' "$work/results"
echo "monkey: $total runs over $(echo $levels | wc -w) levels, $failed failed"
[ "$failed" -eq 0 ]
