#!/bin/sh
# Installs the Debian packages the build needs, when any is missing;
# "deps.sh sanitize" adds clang and its libFuzzer for the sanitizer build,
# "deps.sh lint" clang-format and clang-tidy.
# As root it runs apt-get; otherwise it prints the one command to run and fails.
set -e
PKGS="build-essential cmake ninja-build pkg-config git
libsdl2-dev libpng-dev libsdl2-ttf-dev fonts-dejavu-core
libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev ca-certificates
libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libstb-dev libvorbis-dev
libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth"
[ "${1:-}" = sanitize ] && PKGS="$PKGS clang libclang-rt-dev"
[ "${1:-}" = lint ] && PKGS="$PKGS clang-format clang-tidy"

missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "installing:$missing" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq </dev/null
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing </dev/null >/dev/null
else
  echo "missing packages; run:" >&2
  echo "sudo apt-get install -y$missing" >&2
  exit 1
fi
