#!/usr/bin/env bash
# Installs what the client needs (once), builds it, and starts it in a working
# folder: there it reads the server's address from clientLogin.cfg (or, on a
# first start, proposes 127.0.0.1:8001 and the administrator) and logs in.
# Usage: scripts/run-client.sh [working-folder]    (default: client/ of the checkout,
# whose clientLogin.cfg points at the server that scripts/run-server.sh starts)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$root/client}"
build="${KESTRELON_BUILD_DIR:-build}"  # relative to the checkout

mkdir -p "$folder"
folder="$(cd "$folder" && pwd)"
# Only the client: scripts/test.sh builds the rest.
"$root/scripts/setup.sh" "$build" KestrelonClient

cd "$folder"
exec "$root/$build/KestrelonClient"
