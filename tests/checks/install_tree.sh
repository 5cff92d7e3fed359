#!/bin/sh
# The installed program (bin/, share/fennrig/, lib/fennrig/) finds its
# assets and its video module from its own place and plays from any folder.
set -e
fennrig="$1"; src="$2"
build="$(dirname "$fennrig")"
dir="$(mktemp -d)"; trap 'rm -rf "$dir"' EXIT
cmake --install "$build" --prefix "$dir/usr" >/dev/null
for f in bin/fennrig lib/fennrig/fennrig_video.so share/fennrig/scenes share/applications/fennrig.desktop \
         share/icons/hicolor/scalable/apps/fennrig.svg share/metainfo/fennrig.metainfo.xml; do
  [ -e "$dir/usr/$f" ] || { echo "not installed: $f"; exit 1; }
done
mkdir "$dir/elsewhere"; cd "$dir/elsewhere"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$dir/usr/bin/fennrig" --headless --save-dir "$dir/save" --ads off \
  --frames 60 --screenshot 59:"$dir/shot.png" >"$dir/log" 2>&1 || { cat "$dir/log"; exit 1; }
[ -s "$dir/shot.png" ] || { echo "no screenshot"; cat "$dir/log"; exit 1; }
if grep -Ei "cannot (open|load|read)|not found|is missing" "$dir/log"; then exit 1; fi
echo "installed program ran from $dir/usr"
