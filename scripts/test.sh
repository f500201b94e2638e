#!/usr/bin/env bash
# Sets up, builds and runs every test; then, where clang is present, builds the fuzz targets and runs
# each one briefly under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev
if command -v clang++ >/dev/null 2>&1 && [ "${ORVA_SKIP_FUZZ:-0}" != 1 ]; then
  bash scripts/fuzz.sh "${ORVA_FUZZ_SECONDS:-5}"
fi
