#!/usr/bin/env bash
# Makes the app's videos again: the splash into assets/StreamingAssets, and one preview for every
# game record that asks for one (`UseVideoClip`, named by its `VideoClipName`), written beside the
# record: a record in <folder>/Resources/GameData gets <folder>/StreamingAssets/GameVideos/<name>.mp4,
# so a game's preview stays in its own data/ folder. Builds the tool with the dev preset first.
# Usage: scripts/make_videos.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/dev}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  (cd "$root" && cmake --preset dev)
fi
cmake --build "$build" --target make_videos
tool="$build/tools/make_videos/make_videos"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
mkdir -p "$root/assets/StreamingAssets"
"$tool" splash "$root/assets/StreamingAssets/SplashVideo.mp4"
# The shared records and each game's (src/<role>/<game>/data/Resources/GameData).
find "$root/assets/Resources" "$root/src" -type d -path '*/Resources/GameData' | sort | while IFS= read -r records; do
  folder="$(dirname "$(dirname "$records")")"
  "$tool" list "$records" | while IFS= read -r name; do
    mkdir -p "$folder/StreamingAssets/GameVideos"
    "$tool" preview "$name" "$folder/StreamingAssets/GameVideos/$name.mp4"
  done
done
