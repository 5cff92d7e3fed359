#!/bin/sh
# run.sh TARGET CORPUS RUNS [libFuzzer options]: fuzzes TARGET for RUNS runs
# from the inputs in CORPUS with the game's JSON tokens and a fixed seed;
# new inputs go to a scratch folder, never into CORPUS. A crash leaves its
# input (crash-*) in the working folder.
target="$1"; corpus="$2"; runs="$3"; shift 3
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
"$target" -runs="$runs" -seed=1 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
  -dict="$(dirname "$0")/json.dict" "$@" "$scratch" "$corpus"
