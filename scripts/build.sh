#!/bin/sh
# Configures and builds into build/ (Release with debug info unless BUILD_TYPE is set).
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" ${CMAKE_ARGS:-} >/dev/null
fi
cmake --build build -j"$(nproc)"
