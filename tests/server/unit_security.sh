#!/usr/bin/env bash
# The service's systemd unit, as it is installed, scores "OK" (under 2.0)
# in systemd-analyze's security review, offline: no running systemd needed.
# Skips (77) where systemd-analyze, or its offline review, is missing.
set -euo pipefail
template=$1
command -v systemd-analyze >/dev/null || { echo "SKIP: no systemd-analyze"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unit="$work/velkaria-server.service"
sed 's|@VELKARIA_SERVER_PROGRAM@|/usr/bin/velkaria-server|' "$template" >"$unit"
if ! review=$(systemd-analyze security --offline=true --no-pager "$unit" 2>&1); then
  grep -q "unrecognized option" <<<"$review" && { echo "SKIP: systemd-analyze has no --offline"; exit 77; }
fi
score=$(sed -n 's/.*Overall exposure level for velkaria-server.service: \([0-9.]*\).*/\1/p' <<<"$review")
[ -n "$score" ] || { echo "FAIL: no score in: $review" >&2; exit 1; }
echo "exposure $score"
awk -v s="$score" 'BEGIN { exit !(s < 2.0) }' || { echo "FAIL: $score is not under 2.0:" >&2; grep "✗" <<<"$review" >&2; exit 1; }
