#!/bin/sh
# Counts the engine's own mutable state outside fr::Engine: file-scope g_
# variables (one per name) and function-local statics that are not
# constexpr, const or thread_local. "count-globals.sh DIR" counts another
# checkout's engine/.
cd "${1:-$(dirname "$0")/..}"
names=$(grep -rnE '^[A-Za-z_][^(){}]*[ *&]g_[A-Za-z0-9_]+' engine --include=*.cpp --include=*.hpp | grep -v constexpr |
  while IFS= read -r l; do
    f=${l%%:*}
    echo "$l" | cut -d: -f3- | sed 's/=[^,;]*//g' | grep -oE '\bg_[A-Za-z0-9_]+' | sed "s|^|$f |"
  done | sort -u)
statics=$(grep -rnE '^\s+static\s' engine --include=*.cpp | grep -vE 'static\s+(constexpr|const\s|thread_local)' |
  grep -vE '\{\s*(//.*)?$' | grep -vE '\([^)]*\)\s*(const\s*)?\{')
echo "file-scope g_ variables: $(echo "$names" | grep -c .) in $(echo "$names" | cut -d' ' -f1 | sort -u | grep -c .) files"
echo "$names" | cut -d' ' -f1 | sort | uniq -c
echo "function statics: $(echo "$statics" | grep -c .)"
echo "$statics"
