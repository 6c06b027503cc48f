#!/usr/bin/env bash
# Makes the app's videos again: the splash and one preview per name in
# tools/make_videos/previews.txt, into assets/StreamingAssets. Builds the tool with the dev
# preset first. Usage: scripts/make_videos.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/dev}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  (cd "$root" && cmake --preset dev)
fi
cmake --build "$build" --target make_videos
tool="$build/tools/make_videos/make_videos"
out="$root/assets/StreamingAssets"
mkdir -p "$out/GameVideos"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
"$tool" splash "$out/SplashVideo.mp4"
while IFS= read -r name || [ -n "$name" ]; do
  name="${name%%#*}"
  name="$(echo "$name" | tr -d '[:space:]')"
  [ -z "$name" ] && continue
  case "$name" in
    */* | .*) echo "make_videos.sh: skipping '$name': a name is a file stem" >&2; continue ;;
  esac
  "$tool" preview "$name" "$out/GameVideos/$name.mp4"
done < "$root/tools/make_videos/previews.txt"
