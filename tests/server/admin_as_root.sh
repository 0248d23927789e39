#!/usr/bin/env bash
# An admin command run by root on a data folder that the service's user owns
# works as that user: every file it makes is that user's, and the service,
# started as that user afterwards, opens them (it used to fail with
# "Permission denied" on a database root had made). On root's own folder
# the files stay root's. Needs root; skipped (77) without it.
set -euo pipefail
server=$1
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: only root can show what an admin command run by root does"
  exit 77
fi
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"  # the service's user reaches its folder through this one

# nobody stands for the service's user, as the package's postinst makes its folder.
data="$work/service"
install -d -o nobody -g nogroup -m 0700 "$data"
"$server" admin --data "$data" seed-demo >/dev/null
[ -s "$data/platform.sqlite3" ] || fail "seed-demo made no database"
others=$(find "$data" ! -user nobody -printf '%p (%u)\n')
[ -z "$others" ] || fail "files the service's user does not own: $others"

# The service as that user opens the database root's command wrote.
log="$work/serve.log"
runuser -u nobody -- "$server" --listen 127.0.0.1:0 --data "$data" >"$log" 2>&1 &
pid=$!
for _ in $(seq 1 200); do
  grep -q "listening on" "$log" && break
  [ -d "/proc/$pid" ] || fail "the service did not start: $(cat "$log")"
  sleep 0.05
done
grep -q "listening on" "$log" || fail "the service did not start: $(cat "$log")"

# Root's own folder keeps root's files.
own="$work/own"
install -d -m 0700 "$own"
"$server" admin --data "$own" seed-demo >/dev/null
others=$(find "$own" ! -user root -printf '%p (%u)\n')
[ -z "$others" ] || fail "root's own folder got files of another user: $others"
echo "an admin command run by root works as the data folder's owner"
