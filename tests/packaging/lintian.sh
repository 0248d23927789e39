#!/usr/bin/env bash
# Debian's own check of both packages: no error and no warning (the one
# override each package carries is explained in data/lintian/). The
# pedantic and informational tags are printed for the log; packaging.cmake
# says why each may stay.
set -euo pipefail
out=$1
debs=("$out"/*.deb)
[ -e "${debs[0]}" ] || { echo "FAIL: no packages in $out" >&2; exit 1; }
lintian --version
status=0
lintian --fail-on error,warning "${debs[@]}" || status=$?
echo "--- pedantic and informational tags:"
lintian --pedantic --display-info "${debs[@]}" 2>/dev/null | awk '{print $1, $2, $3}' | sort | uniq -c || true
if [ "$status" -ne 0 ]; then
  echo "FAIL: lintian finds errors or warnings (above)" >&2
  exit 1
fi
echo "lintian: no error and no warning"
