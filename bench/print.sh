#!/usr/bin/env bash
# Printing a class set: `multiplos print` of 200 sheets of all eleven
# exercises with their key, RUNS times (5 by default), for each kind of key.
# Prints the median wall time, the peak memory (resident set), the pages and
# the file's size, and the peak of 200 sheets over that of one sheet (pages
# are drawn and freed one at a time: it stays under 1.2). Run by hand, when
# the machine is quiet.
#
#   bench/print.sh [RUNS]        (BUILD_DIR=build)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
app=${BUILD_DIR:-build}/app/multiplos
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "200 sheets of exercises 1-11, $runs runs each, load $(cut -d' ' -f1 /proc/loadavg)"
for key in separate after-each compact none; do
  : >"$work/times"
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%e %M' -o "$work/one" \
      "$app" print --out "$work/sheets.pdf" --seed 1 --sheets 200 --key "$key" >"$work/said"
    cat "$work/one" >>"$work/times"
  done
  pages=$(sed -n 's/.* \([0-9]*\) pages.*/\1/p' "$work/said")
  bytes=$(stat -c %s "$work/sheets.pdf")
  /usr/bin/time -f '%M' -o "$work/single" "$app" print --out "$work/one.pdf" --seed 1 --key "$key" >/dev/null
  sort -n "$work/times" | awk -v key="$key" -v pages="$pages" -v bytes="$bytes" -v single="$(cat "$work/single")" '
    { t[NR] = $1; if ($2 > m) m = $2 }
    END { printf "  key %-10s %6.2f s median (%.2f to %.2f)  %6.1f MiB peak (%.2f x one sheet)  %4d pages  %5.1f MiB file\n",
                 key, t[int((NR + 1) / 2)], t[1], t[NR], m / 1024, m / single, pages, bytes / 1048576 }'
done
