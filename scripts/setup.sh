#!/usr/bin/env bash
# Installs the Debian packages Kestrelon needs (once) and builds the normal build:
# every program, or only the targets named after the build folder (the scripts
# that start the server or the client build just what they start).
# Usage: scripts/setup.sh [build-dir [target...]]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake pkg-config clang libclang-rt-14-dev
          libsqlite3-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev libxlsxwriter-dev fonts-arphic-uming locales
          qt6-translations-l10n poppler-utils unzip
          xvfb xdotool libxcb1-dev strace)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# A locale with a decimal comma, so the tests can show that number texts do
# not depend on LC_NUMERIC.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

build="${1:-build}"
shift $(( $# > 0 ? 1 : 0 ))
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
