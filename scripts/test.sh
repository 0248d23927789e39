#!/usr/bin/env bash
# Builds everything and runs every test: unit and behaviour tests, the
# automation round trip, the real window under Xvfb, and the fuzzers
# (built with clang, for a bounded time).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)")

if command -v clang++ >/dev/null; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMULTIPLOS_BENCH=OFF >/dev/null
  cmake --build build-fuzz --target reply_decoder_fuzz server_request_fuzz outbox_file_fuzz
  (cd build-fuzz && ctest --output-on-failure -L fuzz)
fi
