#!/usr/bin/env bash
# Configures and builds into build/, after installing what the profile needs:
#
#   scripts/build.sh [--profile run|test] [cmake --build arguments]
#
# "test" (the default) builds everything, tests and benchmarks too. "run"
# installs only the build tools and the libraries (scripts/install-deps.sh
# run); a build/ it configures for the first time leaves the tests and the
# benchmarks out, which need GoogleTest and Google Benchmark; one already
# configured keeps its choice.
set -euo pipefail
cd "$(dirname "$0")/.."
profile=test
if [ "${1:-}" = --profile ]; then
  profile=${2:?--profile needs run or test}
  shift 2
fi
./scripts/install-deps.sh "$profile"
options=()
case "$profile" in
  run) [ -f build/CMakeCache.txt ] || options=(-DMULTIPLOS_TESTS=OFF -DMULTIPLOS_BENCH=OFF) ;;
  test) options=(-DMULTIPLOS_TESTS=ON -DMULTIPLOS_BENCH=ON) ;;
  *) echo "build.sh: the profile is run or test, not '$profile'" >&2; exit 2 ;;
esac
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build build "$@"
