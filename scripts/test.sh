#!/usr/bin/env bash
# Set up, check the layering, build with the ci preset (ASan + UBSan, warnings as errors), check
# that every header compiles on its own and that GCC parses the app's sources, run every test.
# Then build what people run (the release preset: optimised, library checks on, no sanitizers)
# and play every e2e script and monkey run on it too. Arguments go to both ctest runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-layering.py
cmake --preset ci
cmake --build --preset ci -j "$(nproc)"
scripts/check-headers.py build/ci
scripts/check-gcc-names.py build/ci
ctest --preset ci "$@"
cmake --preset release
cmake --build --preset release -j "$(nproc)"
ctest --preset release "$@"
