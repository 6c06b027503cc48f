#!/usr/bin/env bash
# Set up, build with the ci preset (ASan + UBSan, warnings as errors), check that every header
# compiles on its own and run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset ci
cmake --build --preset ci -j "$(nproc)"
scripts/check-headers.py build/ci
ctest --preset ci "$@"
