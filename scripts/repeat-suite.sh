#!/usr/bin/env bash
# Runs one build's whole suite many times through run-suite.sh, to find tests
# that fail now and then, and prints a line per run and a count per test.
# Usage: scripts/repeat-suite.sh [--sanitized] BUILD-DIR RUNS [LOADED-RUNS] [LOG-DIR]
#
# Odd runs start without ctest's cost file, so the tests run in the order of a
# fresh build's first run; even runs in the order of the recorded costs. The
# last LOADED-RUNS runs (default: a third) have one CPU-bound loop per core
# running beside them. Each run's ctest output is kept in LOG-DIR.
set -uo pipefail
cd "$(dirname "$0")/.."

sanitized=()
if [ "${1:-}" = "--sanitized" ]; then sanitized=(--sanitized); shift; fi
build="${1:?usage: scripts/repeat-suite.sh [--sanitized] BUILD-DIR RUNS [LOADED-RUNS] [LOG-DIR]}"
runs="${2:?number of runs}"
loaded="${3:-$((runs / 3))}"
logs="${4:-$(mktemp -d)}"
mkdir -p "$logs"

loops=()
start_load() { for _ in $(seq 1 "$(nproc)"); do (while :; do :; done) & loops+=($!); done; }
stop_load() {
  [ ${#loops[@]} -eq 0 ] && return
  kill "${loops[@]}" 2>/dev/null; wait "${loops[@]}" 2>/dev/null; loops=()
}
trap stop_load EXIT

for run in $(seq 1 "$runs"); do
  order=recorded
  if [ $((run % 2)) -eq 1 ]; then
    rm -f "$build/Testing/Temporary/CTestCostData.txt"
    order=first-run
  fi
  load=quiet
  if [ "$run" -gt $((runs - loaded)) ]; then load=loaded; start_load; fi
  began=$(date +%s)
  scripts/run-suite.sh "${sanitized[@]}" "$build" >"$logs/run$run.log" 2>&1
  status=$?
  stop_load
  # ctest's closing list: "  12 - Suite.Name (Failed)", one word per test here.
  failed=$(grep -E '^[[:space:]]+[0-9]+ - .* \(.*\)$' "$logs/run$run.log" | grep -v '(Skipped)$' |
           sed -E 's/^[[:space:]]+[0-9]+ - (.*) \((.*)\)$/\1[\2]/; s/ /_/g' | tr '\n' ' ')
  retried=$(grep -c "running it once more" "$logs/run$run.log")
  echo "run $run: order=$order load=$load exit=$status seconds=$(( $(date +%s) - began )) retried=$retried failed: ${failed:-none}" |
    tee -a "$logs/summary.txt"
done

echo "failures per test over $runs runs:"
grep -o 'failed: .*' "$logs/summary.txt" | sed 's/^failed: //' | tr ' ' '\n' | grep -v '^none$\|^$' |
  sort | uniq -c | sort -rn
echo "logs: $logs"
