#!/usr/bin/env bash
# Installs what the server needs (once), builds it, and starts it in a working
# folder: there it opens Kestrelon.mem, or creates it with the administrator
# ADMIN and the default settings (port 8001, started automatically). A copy of
# the built client program is put there for the server to hand out.
# Usage: scripts/run-server.sh [working-folder]    (default: data/ of the checkout)
# Without a display the server runs offscreen; stop it with Ctrl-C or SIGTERM.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$root/data}"
build="${KESTRELON_BUILD_DIR:-build}"  # relative to the checkout

mkdir -p "$folder"
folder="$(cd "$folder" && pwd)"
# Only the server and the client it hands out: scripts/test.sh builds the rest.
"$root/scripts/setup.sh" "$build" KestrelonServer KestrelonClient

# The server hands this copy of the client program to clients that ask for it.
cp -f "$root/$build/KestrelonClient" "$folder/KestrelonClient.new"
mv -f "$folder/KestrelonClient.new" "$folder/KestrelonClient"

cd "$folder"
exec "$root/$build/KestrelonServer"
