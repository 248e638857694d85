#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz and runs each for a bounded time on
# a copy of its committed seed corpus. Any crash or sanitizer finding fails.
# Usage: scripts/fuzz.sh [seconds per target, at most 60]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-45}"
if [ "$seconds" -gt 60 ]; then seconds=60; fi

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ not found (scripts/setup.sh installs it)" >&2
  exit 1
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug \
  -DKESTRELON_FUZZ=ON -DKESTRELON_SANITIZE=ON -DKESTRELON_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target record_reader_fuzzer

work="$(mktemp -d)"
artifacts="$PWD/build-fuzz/fuzz-artifacts"
mkdir -p "$artifacts"
trap 'rm -rf "$work"' EXIT

run_target() {
  local name="$1" seeds="$2"
  mkdir -p "$work/$name"
  echo "fuzzing $name for ${seconds}s"
  # New inputs go to the scratch folder (the first one); the seeds stay as committed.
  (source scripts/sanitizer-env.sh
   exec "build-fuzz/tests/fuzz/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -max_len=140000 -print_final_stats=1 -artifact_prefix="$artifacts/" "$work/$name" "$seeds") \
    >"$work/$name.log" 2>&1 || {
      tail -n 60 "$work/$name.log" >&2
      echo "fuzz.sh: $name found a fault; the input is kept in $artifacts" >&2
      exit 1
    }
  grep -E '^stat::number_of_executed_units|^Done' "$work/$name.log" || true
}

run_target record_reader_fuzzer tests/fuzz/corpus/record_readers
