#!/usr/bin/env bash
# Builds the app and opens its window. Extra arguments go to the app
# (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh --target multiplos
exec ./build/app/multiplos "$@"
