#!/bin/sh
# The format and static checks: every C++ file as .clang-format lays it out,
# and the engine and game sources clean under .clang-tidy. Needs build/
# configured (compile_commands.json). "lint.sh fix" formats in place.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh lint
if [ "${1:-}" = fix ]; then
  git ls-files '*.cpp' '*.hpp' | xargs clang-format -i
  exit 0
fi
echo "format check"
git ls-files '*.cpp' '*.hpp' | xargs clang-format --dry-run --Werror
echo "tidy check"
git ls-files 'engine/*.cpp' 'game/*.cpp' | grep -v '^engine/video/codec/' |
  xargs -P"$(nproc)" -n4 clang-tidy -p build --quiet --warnings-as-errors='*' 2>/dev/null
