#!/usr/bin/env bash
# Builds Kestrelon twice (normal, and with AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every test in both, the second time under a decimal-comma locale. Any
# failure or sanitizer finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

ctest --test-dir build --output-on-failure --timeout 300 -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKESTRELON_SANITIZE=ON -DKESTRELON_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
# The second pass runs under a locale with a decimal comma (installed by setup.sh):
# the windows take it from the environment, and no number they show, print or
# send may follow it.
env -u LC_ALL LC_NUMERIC=de_DE.UTF-8 \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure --timeout 300 -j"$jobs"

if [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh
fi
echo "all tests passed"
