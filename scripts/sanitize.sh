#!/bin/sh
# Builds the game and its tests into build-sanitize/ with AddressSanitizer
# and UndefinedBehaviorSanitizer (clang, so that the fuzz targets are built
# too) and runs the whole suite there: every test, and each fuzz target for
# its fixed count of runs. Any sanitizer report fails the run.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh sanitize
if [ ! -f build-sanitize/CMakeCache.txt ]; then
  if command -v clang++ >/dev/null; then export CC=clang CXX=clang++; fi
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFENNRIG_SANITIZE=ON \
    -DFENNRIG_BENCH=OFF ${CMAKE_ARGS:-} >/dev/null
fi
cmake --build build-sanitize -j"$(nproc)"
cd build-sanitize
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(pwd)/../scripts/lsan.supp}" ctest --output-on-failure -j"$(nproc)" "$@"
