#!/usr/bin/env bash
# Set up, build and start the app. Extra arguments go to the app (see `cooking --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target cooking
exec build/release/apps/cooking/cooking "$@"
