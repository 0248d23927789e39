#!/usr/bin/env bash
# Builds everything and runs every test: unit and behaviour tests, the
# automation round trip, the real window under Xvfb, and the fuzzers
# (built with clang, for a bounded time). The first stage that fails ends
# the run with a line saying which, and the run's exit status is its own.
set -euo pipefail
cd "$(dirname "$0")/.."

# What reads and writes text (hunspell, tidy, python, the tests) does it as
# UTF-8, also where the caller sets no locale at all (containers, cron,
# env -i) and the C locale would read every accented letter as two bytes.
export LC_ALL=C.UTF-8

# stage NAME COMMAND...: runs the command; when it fails, says which stage
# failed and stops the run with the command's exit status.
stage() {
  local name=$1 status=0
  shift
  "$@" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "test.sh: stage '$name' failed (exit $status)" >&2
    exit "$status"
  fi
}

stage build ./scripts/build.sh --profile test
stage ctest ctest --test-dir build --output-on-failure -j"$(nproc)"

if command -v clang++ >/dev/null; then
  stage "fuzz configure" env CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMULTIPLOS_BENCH=OFF -DMULTIPLOS_HARDENING=OFF >/dev/null
  stage "fuzz build" cmake --build build-fuzz --target reply_decoder_fuzz server_request_fuzz outbox_file_fuzz
  stage fuzzers ctest --test-dir build-fuzz --output-on-failure -L fuzz
fi
echo "test.sh: every stage passed"
