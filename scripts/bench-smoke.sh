#!/bin/sh
# Runs every benchmark once, briefly, so that CI sees each one run and print
# its figures. Budgets are read from the figures, not asserted here.
set -e
cd "$(dirname "$0")/../build"
status=0
for src in ../bench/*.cpp; do
  name=$(basename "$src" .cpp)
  [ -x "./$name" ] || { echo "bench $name: not built"; status=1; continue; }
  echo "== $name"
  if ! SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER=dummy \
       "./$name" --benchmark_min_time=0.01 --benchmark_repetitions=1 </dev/null; then
    echo "bench $name: failed"; status=1
  fi
done
exit $status
