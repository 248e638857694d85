#!/usr/bin/env bash
# Runs every test of one build with ctest, all cores at once.
# Usage: scripts/run-suite.sh [--sanitized] BUILD-DIR [ctest options...]
#
# --sanitized: the build has AddressSanitizer and UndefinedBehaviorSanitizer;
# the run takes their options from sanitizer-env.sh and a decimal-comma locale
# (installed by setup.sh): the windows take it from the environment, and no
# number they show, print or send may follow it.
#
# A test that failed only because LeakSanitizer's own tracer crashed at exit
# (its assertions passed, and no leak, sanitizer error or failed assertion
# was reported) is a fault of the sanitizer runtime, not a finding: it is run
# once more, alone, and must pass then. Every other failure fails the run.
set -uo pipefail
cd "$(dirname "$0")/.."

sanitized=0
if [ "${1:-}" = "--sanitized" ]; then sanitized=1; shift; fi
build="${1:?usage: scripts/run-suite.sh [--sanitized] BUILD-DIR [ctest options...]}"
shift

export QT_QPA_PLATFORM=offscreen
if [ "$sanitized" -eq 1 ]; then
  source scripts/sanitizer-env.sh
  unset LC_ALL
  export LC_NUMERIC=de_DE.UTF-8
fi

run_ctest() {
  ctest --test-dir "$build" --output-on-failure --timeout 300 "$@"
}

# The output one test left in ctest's log of the last run.
test_output() {
  awk -v name="$1" '
    $0 ~ /^[0-9]+\/[0-9]+ Testing: / && substr($0, index($0, ": ") + 2) == name { on = 1 }
    on { print }
    on && index($0, "\"" name "\" time elapsed:") == 1 { exit }
  ' "$build/Testing/Temporary/LastTest.log"
}

# True when the output shows the tracer's crash and nothing the test or a
# sanitizer found.
only_tracer_crash() {
  local output="$1"
  grep -q 'Tracer caught signal' <<<"$output" &&
    grep -q 'LeakSanitizer has encountered a fatal error' <<<"$output" &&
    grep -q '^\[  PASSED  \]' <<<"$output" &&
    ! grep -qE '^\[  FAILED  \]|ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|detected memory leaks' <<<"$output"
}

run_ctest -j"$(nproc)" "$@" && exit 0

failed_log="$build/Testing/Temporary/LastTestsFailed.log"
[ -s "$failed_log" ] || exit 1
mapfile -t failed <"$failed_log"  # lines of "number:name"
for entry in "${failed[@]}"; do
  name="${entry#*:}"
  if ! only_tracer_crash "$(test_output "$name")"; then
    echo "run-suite.sh: $name failed" >&2
    exit 1
  fi
done
for entry in "${failed[@]}"; do
  number="${entry%%:*}" name="${entry#*:}"
  echo "run-suite.sh: $name passed, then LeakSanitizer's own tracer crashed at exit (a fault of the sanitizer runtime, not a finding); running it once more"
  run_ctest -I "$number,$number" || exit 1
done
