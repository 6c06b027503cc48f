#!/usr/bin/env bash
# Set up, build with the ci preset (ASan + UBSan, warnings as errors) and run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset ci
cmake --build --preset ci -j "$(nproc)"
ctest --preset ci "$@"
