#!/usr/bin/env bash
# Set up, build and start the app. Extra arguments go to the app (see `cooking --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset dev
cmake --build --preset dev -j "$(nproc)" --target cooking
exec build/dev/apps/cooking/cooking "$@"
