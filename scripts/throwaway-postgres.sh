#!/usr/bin/env bash
# A PostgreSQL server of its own for the tests and the benchmark: a new
# cluster in a temporary folder, reached only through a Unix socket in that
# folder (no TCP port), run by an unprivileged user, stopped and removed at
# the end. Nothing outside the folder is touched.
#
#   throwaway-postgres.sh start RECORD     makes and starts one; RECORD gets its folder and connection string
#   throwaway-postgres.sh restart RECORD   stops it at once, as a crash would, and starts it again
#   throwaway-postgres.sh crash RECORD     stops it at once, as a crash would, and leaves it stopped
#   throwaway-postgres.sh resume RECORD    starts it again after a crash
#   throwaway-postgres.sh stop RECORD      stops it and removes its folder and RECORD
#
# RECORD holds three lines: the folder, a libpq connection string, and the
# connection string of a PgBouncer in transaction mode in front of the
# server (its socket in the folder too, port 6432), which leads every
# database name to the database of that name and lends each database one
# server connection: what any client of it does in a session is seen by
# the next. The server runs as the calling user, or as "nobody" when called
# as root (PostgreSQL and PgBouncer refuse to run as root). Both trust
# every connection on their sockets, which only that user (and root) can
# reach. It syncs nothing to
# disk (the tests kill processes, never the machine) unless
# THROWAWAY_POSTGRES_DURABLE=1, which a benchmark wants.
set -euo pipefail

fail() {
  echo "throwaway-postgres: $*" >&2
  exit 1
}

[ $# -eq 2 ] || fail "usage: $0 start|restart|crash|resume|stop RECORD"
command=$1
record=$2

bindir=""
for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ]; then
    bindir=$candidate
    break
  fi
done
if [ -z "$bindir" ] && command -v initdb >/dev/null && command -v pg_ctl >/dev/null; then
  bindir=$(dirname "$(command -v initdb)")
fi
[ -n "$bindir" ] || fail "no PostgreSQL server found: install Debian's postgresql package (scripts/install-deps.sh)"
command -v pgbouncer >/dev/null || fail "no PgBouncer found: install Debian's pgbouncer package (scripts/install-deps.sh)"

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

pg_ctl_in() {
  local folder=$1
  shift
  (cd "$folder" && as_owner "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" "$@")
}

start_server() {
  local folder=$1
  if ! pg_ctl_in "$folder" -w -t 60 start >/dev/null; then
    tail -n 20 "$folder/server.log" >&2 || true
    fail "the server in $folder did not start"
  fi
}

case "$command" in
start)
  # One left behind by a run that was cut short goes first.
  if [ -f "$record" ]; then "$0" stop "$record"; fi
  folder=$(mktemp -d "${TMPDIR:-/tmp}/velkaria-pg-XXXXXX")
  chmod 700 "$folder"
  if [ "$(id -u)" -eq 0 ]; then chown nobody "$folder"; fi
  if ! (cd "$folder" && as_owner "$bindir/initdb" -D "$folder/data" -U velkaria -A trust -E UTF8 \
      --locale=C.UTF-8 --no-sync) >"$folder/initdb.log" 2>&1; then
    cat "$folder/initdb.log" >&2
    rm -rf "$folder"
    fail "initdb failed"
  fi
  # Only the socket in the folder; room for several services at once.
  cat >>"$folder/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$folder'
unix_socket_permissions = 0700
max_connections = 400
shared_buffers = 32MB
EOF
  if [ "${THROWAWAY_POSTGRES_DURABLE:-0}" != 1 ]; then
    printf 'fsync = off\nfull_page_writes = off\n' >>"$folder/data/postgresql.conf"
  fi
  start_server "$folder"
  cat >"$folder/pgbouncer.ini" <<EOF
[databases]
* = host=$folder port=5432 user=velkaria pool_size=1
[pgbouncer]
listen_addr =
listen_port = 6432
unix_socket_dir = $folder
auth_type = any
pool_mode = transaction
max_client_conn = 400
logfile = $folder/pgbouncer.log
pidfile = $folder/pgbouncer.pid
EOF
  if ! (cd "$folder" && as_owner pgbouncer -q -d "$folder/pgbouncer.ini"); then
    tail -n 20 "$folder/pgbouncer.log" >&2 || true
    fail "PgBouncer in $folder did not start"
  fi
  printf '%s\nhost=%s port=5432 user=velkaria dbname=postgres\nhost=%s port=6432 user=velkaria dbname=postgres\n' \
    "$folder" "$folder" "$folder" >"$record"
  ;;
restart | crash | resume)
  folder=$(head -n 1 "$record")
  if [ "$command" != resume ]; then pg_ctl_in "$folder" -m immediate stop >/dev/null; fi
  if [ "$command" != crash ]; then start_server "$folder"; fi
  ;;
stop)
  [ -f "$record" ] || exit 0
  folder=$(head -n 1 "$record")
  case "$folder" in
  "${TMPDIR:-/tmp}"/velkaria-pg-*) ;;
  *) fail "not a folder this script made: $folder" ;;
  esac
  pooler=$(cat "$folder/pgbouncer.pid" 2>/dev/null || true)
  if [ -n "$pooler" ] && grep -qF "$folder" "/proc/$pooler/cmdline" 2>/dev/null; then kill -TERM "$pooler" || true; fi
  pg_ctl_in "$folder" -m fast stop >/dev/null 2>&1 || true
  rm -rf "$folder" "$record"
  ;;
*)
  fail "unknown command $command"
  ;;
esac
