#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test there, then a longer soak run. By hand:
# it takes several times as long as the plain build. Extra arguments go to
# the soak run (default: --events 200000).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh test
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMULTIPLOS_SANITIZE=ON -DMULTIPLOS_BENCH=OFF
cmake --build build-asan -j"${JOBS:-4}"
(cd build-asan && ctest --output-on-failure -j"$(nproc)")
if [ $# -eq 0 ]; then set -- --events 200000; fi
./build-asan/tests/soak/soak --seed 1 "$@"
