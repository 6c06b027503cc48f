#!/usr/bin/env bash
# Installs the Debian packages the build, the app and the tests need. Safe to run again: it
# installs only what is missing. Runs apt-get as root, else through sudo; without either it
# prints the command to run and exits non-zero.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config ccache python3
  nlohmann-json3-dev libglm-dev libstb-dev
  libsdl2-dev libepoxy-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libbox2d-dev libbullet-dev libtinygltf-dev
  libopenal-dev libasound2-dev libvorbis-dev
  libpng-dev libjpeg62-turbo-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-sil-andika
  librsvg2-dev openclipart-svg
  libcurl4-openssl-dev libcpp-httplib-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev
  libnotify-dev
  fonts-sil-andika
  libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  runner=()
elif command -v sudo >/dev/null 2>&1; then
  runner=(sudo)
else
  echo "setup.sh: these packages are missing; install them as root with:" >&2
  echo "  apt-get update && ${cmd[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${runner[@]}" apt-get update -qq
"${runner[@]}" "${cmd[@]}"
