#!/usr/bin/env bash
# Builds the app and the local stand-in of the learning platform, starts the
# platform on loopback (SQLite data in the user's data folder, a demo school
# with teacher code "velkri"), and opens the app pointed at it. Extra
# arguments go to the app (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh --target multiplos velkaria-server
url=$(./scripts/local-platform.sh --background)
echo "The local platform answers at $url (scripts/local-platform.sh --stop stops it)."
exec ./build/app/multiplos --platform-url "$url" "$@"
