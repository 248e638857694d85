#!/usr/bin/env bash
# Builds Kestrelon twice (normal, and with AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every test in both, the second time under a decimal-comma locale. Any
# failure or sanitizer finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build
scripts/run-suite.sh build

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKESTRELON_SANITIZE=ON -DKESTRELON_BENCH=OFF >/dev/null
cmake --build build-asan -j"$(nproc)"
scripts/run-suite.sh --sanitized build-asan

if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh
fi
echo "all tests passed"
