#!/usr/bin/env bash
# Makes the Debian packages with CPack into OUT (emptied first), for the
# packaging tests that follow: the unpacked files, lintian, the settings
# file read from /etc.
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
log="$out/cpack.log"
if ! (cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$log" 2>&1); then
  cat "$log" >&2
  echo "FAIL: cpack" >&2
  exit 1
fi
ls "$out"/*.deb
