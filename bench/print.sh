#!/usr/bin/env bash
# Printing a class set: `multiplos print` of 200 sheets of all eleven
# exercises with their key, RUNS times (5 by default), for each kind of key.
# Prints the median wall time, the peak memory (resident set), the pages and
# the file's size. Run by hand, when the machine is quiet.
#
#   bench/print.sh [RUNS]        (BUILD_DIR=build)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
app=${BUILD_DIR:-build}/app/multiplos
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "200 sheets of exercises 1-11, $runs runs each, load $(cut -d' ' -f1 /proc/loadavg)"
for key in separate after-each none; do
  : >"$work/times"
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%e %M' -o "$work/one" \
      "$app" print --out "$work/sheets.pdf" --seed 1 --sheets 200 --key "$key" >"$work/said"
    cat "$work/one" >>"$work/times"
  done
  pages=$(sed -n 's/.* \([0-9]*\) pages.*/\1/p' "$work/said")
  bytes=$(stat -c %s "$work/sheets.pdf")
  sort -n "$work/times" | awk -v key="$key" -v pages="$pages" -v bytes="$bytes" '
    { t[NR] = $1; if ($2 > m) m = $2 }
    END { printf "  key %-10s %6.2f s median (%.2f to %.2f)  %6.1f MiB peak  %4d pages  %5.1f MiB file\n",
                 key, t[int((NR + 1) / 2)], t[1], t[NR], m / 1024, pages, bytes / 1048576 }'
done
