#!/usr/bin/env bash
# Drives the real executable through the automation protocol and checks
# the answers line by line.
set -euo pipefail
app=$1
shot=$(mktemp --suffix=.png)
trap 'rm -f "$shot"' EXIT

answers=$(printf '%s\n' \
  '{"cmd":"advance","seconds":0.5}' \
  '{"cmd":"get","path":"nowhere"}' \
  'not json' \
  '{"cmd":"fly"}' \
  '{"cmd":"screenshot","path":"'"$shot"'"}' \
  '{"cmd":"exited"}' \
  '{"cmd":"quit"}' \
  '{"cmd":"get","path":""}' |
  "$app" --automation --seed 5 --date 2026-12-23)

expect() {
  local n=$1 pattern=$2 line
  line=$(sed -n "${n}p" <<<"$answers")
  if ! grep -q -- "$pattern" <<<"$line"; then
    echo "answer $n: expected $pattern, got: $line" >&2
    exit 1
  fi
}
expect 1 '"ok":true'
expect 2 '"exists":false'
expect 3 '"ok":false'
expect 4 "unknown command 'fly'"
expect 5 '"ok":true'
expect 6 '"exited":false'
expect 7 '"ok":true'
[ "$(wc -l <<<"$answers")" -eq 7 ] || { echo "nothing is read after quit" >&2; exit 1; }
head -c 8 "$shot" | od -An -c | grep -q 'P   N   G' || { echo "the screenshot is not a PNG" >&2; exit 1; }
