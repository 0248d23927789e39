#!/usr/bin/env bash
# A replicated PostgreSQL of its own, for the failover test, the pooler's
# benchmark and by hand: everything on loopback, in a temporary folder, run
# by an unprivileged user, stopped and removed at the end. Debian's engines,
# put together as docs/scale.md plans them:
#
#   etcd            Patroni's store (one member here; three across zones in production)
#   node1..node3    PostgreSQL under Patroni, synchronous_mode_strict: a commit is
#                   acknowledged only once it is on the primary and on its
#                   synchronous standby; use_pg_rewind and wal_log_hints, so
#                   that a lost primary comes back as a standby
#   HAProxy         one port that leads to the primary, by Patroni's /primary check
#   PgBouncer       transaction mode, in front of HAProxy
#
#   throwaway-cluster.sh [--record FILE] start          makes and starts it; waits for a primary, its
#                                                       synchronous standby and the third node; prints
#                                                       the connection strings
#   throwaway-cluster.sh [--record FILE] stop           stops everything; removes the folder and FILE
#   throwaway-cluster.sh [--record FILE] status         Patroni's list of the nodes
#   throwaway-cluster.sh [--record FILE] kill NODE      loses NODE as a machine dies: its Patroni and
#                                                       its PostgreSQL killed together with SIGKILL
#   throwaway-cluster.sh [--record FILE] revive NODE    starts NODE's Patroni again (it rejoins)
#   throwaway-cluster.sh [--record FILE] switchover [NODE] a planned switchover, to NODE or (left out) the
#                                                       synchronous standby, which Patroni requires
#
# FILE (by default ${TMPDIR:-/tmp}/velkaria-cluster-UID.record) holds one
# NAME=VALUE a line: folder, pooler and direct (libpq connection strings:
# through PgBouncer, and through HAProxy straight to the primary), pgpassfile
# (their password, for PGPASSFILE), etcd, and for each node its Patroni REST
# address (node1_rest=http://127.0.0.1:PORT) and its PostgreSQL port.
#
# Every service listens on 127.0.0.1 alone, on ports below the kernel's
# ephemeral range (so that no port another program binds to port 0 for
# can take one between the choice and the start); every login over TCP
# needs a password drawn here (SCRAM). Run as the calling user, or as
# "nobody" when called as root. PostgreSQL syncs nothing to disk (the tests
# kill processes, never the machine) unless THROWAWAY_CLUSTER_DURABLE=1,
# which a benchmark wants.
set -euo pipefail

fail() {
  echo "throwaway-cluster: $*" >&2
  exit 1
}

record="${TMPDIR:-/tmp}/velkaria-cluster-$(id -u).record"
if [ "${1:-}" = --record ]; then
  [ $# -ge 2 ] || fail "--record needs a file"
  record=$2
  shift 2
fi
[ $# -ge 1 ] || fail "usage: $0 [--record FILE] start|stop|status|kill NODE|revive NODE|switchover [NODE]"
command=$1
node=${2:-}
nodes=(node1 node2 node3)

bindir=""
for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_rewind" ]; then
    bindir=$candidate
    break
  fi
done
[ -n "$bindir" ] || fail "no PostgreSQL server found: install Debian's postgresql package (scripts/install-deps.sh)"
for tool in patroni patronictl etcd haproxy pgbouncer psql curl python3; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing: install Debian's patroni, etcd-server, haproxy and pgbouncer (scripts/install-deps.sh)"
done

owner_uid=$(id -u)
owner_gid=$(id -g)
if [ "$owner_uid" -eq 0 ]; then
  owner_uid=$(id -u nobody)
  owner_gid=$(id -g nobody)
fi

# Runs a command as the cluster's owner. setpriv starts no process of its
# own, so that a daemon started in the background is known by its id.
become_owner=()
if [ "$(id -u)" -eq 0 ]; then become_owner=(setpriv --reuid="$owner_uid" --regid="$owner_gid" --clear-groups); fi
as_owner() {
  HOME="$folder" "${become_owner[@]}" "$@"
}

value() {
  sed -n "s/^$1=//p" "$record" | head -n 1
}

# A process of this cluster, by the id in FILE: alive and started from the
# folder (so that an id taken again by another program is never signalled).
ours() {
  local pid
  pid=$(cat "$1" 2>/dev/null) || return 1
  [ -n "$pid" ] && grep -qF "$folder" "/proc/$pid/cmdline" 2>/dev/null && echo "$pid"
}

# Waits up to SECONDS for COMMAND to succeed; fails with MESSAGE.
await() {
  local seconds=$1 message=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || fail "$message"
    sleep 0.1
  done
}

gone() {  # PID: ended (a zombie left for its parent counts as ended)
  [ ! -e "/proc/$1" ] || [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)" = Z ]
}

answers() {  # URL STATUS: the address answers with that status
  [ "$(curl -s -o /dev/null -m 2 -w '%{http_code}' "$1")" = "$2" ]
}

launch() {  # PIDFILE LOG COMMAND...: starts COMMAND in the background as the owner
  local pidfile=$1 log=$2
  shift 2
  (HOME="$folder" exec "${become_owner[@]}" "$@" >>"$log" 2>&1 </dev/null) &
  echo $! >"$pidfile"
}

start_node() {
  launch "$folder/$1/patroni.pid" "$folder/$1/patroni.log" patroni "$folder/$1/patroni.yml"
}

kill_node() {
  local name=$1 victims=() pid postmaster
  pid=$(ours "$folder/$name/patroni.pid") && victims+=("$pid")
  postmaster=$(head -n 1 "$folder/$name/data/postmaster.pid" 2>/dev/null || true)
  if [ -n "$postmaster" ] && grep -qF "$folder/$name" "/proc/$postmaster/cmdline" 2>/dev/null; then
    victims+=("$postmaster")
    # PostgreSQL's children each have a session of their own: found by
    # their parent, and killed in the same call as it.
    while read -r pid; do victims+=("$pid"); done < <(ps -o pid= --ppid "$postmaster")
  fi
  [ ${#victims[@]} -gt 0 ] || return 1
  kill -KILL "${victims[@]}" 2>/dev/null || true
  for pid in "${victims[@]}"; do
    await 10 "process $pid of $name outlived SIGKILL" gone "$pid"
  done
}

case "$command" in
start)
  # One left behind by a run that was cut short goes first.
  if [ -f "$record" ]; then "$0" --record "$record" stop; fi
  began=$(date +%s.%N)
  folder=$(mktemp -d "${TMPDIR:-/tmp}/velkaria-cluster-XXXXXX")
  chmod 700 "$folder"
  chown "$owner_uid:$owner_gid" "$folder"

  read -r low _ </proc/sys/net/ipv4/ip_local_port_range
  read -r -a ports < <(python3 - "$low" <<'EOF'
import random, socket, sys
low = int(sys.argv[1])
chosen = []
while len(chosen) < 10:
    port = random.randrange(max(1024, low - 12000), low)
    if port in chosen:
        continue
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
        chosen.append(port)
    except OSError:
        pass
    finally:
        s.close()
print(*chosen)
EOF
  )
  etcd_port=${ports[0]} etcd_peer=${ports[1]} haproxy_port=${ports[2]} bouncer_port=${ports[3]}
  secret() { head -c 18 /dev/urandom | base64 | tr -d '/+='; }
  app_password=$(secret) super_password=$(secret) replication_password=$(secret) rest_password=$(secret)
  if [ "${THROWAWAY_CLUSTER_DURABLE:-0}" = 1 ]; then fsync=on; else fsync=off; fi

  {
    echo "folder=$folder"
    echo "pooler=host=127.0.0.1 port=$bouncer_port dbname=velkaria user=velkaria"
    echo "direct=host=127.0.0.1 port=$haproxy_port dbname=velkaria user=velkaria"
    echo "pgpassfile=$folder/pgpass"
    echo "etcd=http://127.0.0.1:$etcd_port"
  } >"$record"
  printf '127.0.0.1:*:*:velkaria:%s\n' "$app_password" >"$folder/pgpass"
  chmod 600 "$folder/pgpass"

  mkdir "$folder/etcd"
  chown "$owner_uid:$owner_gid" "$folder/etcd"
  # etcd syncs every write; unless durable, its few megabytes live in
  # memory, so that a slow disk never costs the leader its key.
  etcd_data="$folder/etcd/data"
  if [ "$fsync" = off ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    etcd_data=$(mktemp -d /dev/shm/velkaria-cluster-etcd-XXXXXX)
    chown "$owner_uid:$owner_gid" "$etcd_data"
    chmod 700 "$etcd_data"
  fi
  echo "etcd_data=$etcd_data" >>"$record"
  launch "$folder/etcd/etcd.pid" "$folder/etcd/etcd.log" etcd --name velkaria --data-dir "$etcd_data" \
    --listen-client-urls "http://127.0.0.1:$etcd_port" --advertise-client-urls "http://127.0.0.1:$etcd_port" \
    --listen-peer-urls "http://127.0.0.1:$etcd_peer" --initial-advertise-peer-urls "http://127.0.0.1:$etcd_peer" \
    --initial-cluster "velkaria=http://127.0.0.1:$etcd_peer" --initial-cluster-state new
  await 30 "etcd did not start (see $folder/etcd/etcd.log)" answers "http://127.0.0.1:$etcd_port/health" 200

  haproxy_servers=""
  for i in 0 1 2; do
    name=${nodes[$i]}
    pg_port=${ports[$((4 + 2 * i))]}
    rest_port=${ports[$((5 + 2 * i))]}
    echo "${name}_rest=http://127.0.0.1:$rest_port" >>"$record"
    echo "${name}_port=$pg_port" >>"$record"
    haproxy_servers+="    server $name 127.0.0.1:$pg_port check port $rest_port"$'\n'
    mkdir "$folder/$name"
    cat >"$folder/$name/patroni.yml" <<EOF
scope: velkaria
namespace: /velkaria/
name: $name
log:
  level: INFO
restapi:
  listen: 127.0.0.1:$rest_port
  connect_address: 127.0.0.1:$rest_port
  authentication:
    username: patroni
    password: '$rest_password'
etcd3:
  host: 127.0.0.1:$etcd_port
bootstrap:
  dcs:
    # The leader's key lives 10 s without a renewal: a lost primary is
    # replaced within about that. Patroni looks every second.
    ttl: 10
    loop_wait: 1
    retry_timeout: 4
    synchronous_mode: true
    synchronous_mode_strict: true
    synchronous_node_count: 1
    postgresql:
      use_pg_rewind: true
      use_slots: true
      parameters:
        wal_log_hints: 'on'
        synchronous_commit: 'on'
        max_connections: 300
        max_wal_senders: 10
        max_replication_slots: 10
        wal_keep_size: 256MB
        # A standby that follows a new primary tries again within half a
        # second (its slot is made just after the promotion), not five.
        wal_retrieve_retry_interval: 500ms
  initdb:
    - encoding: UTF8
    - locale: C.UTF-8
postgresql:
  listen: 127.0.0.1:$pg_port
  connect_address: 127.0.0.1:$pg_port
  data_dir: $folder/$name/data
  bin_dir: $bindir
  pgpass: $folder/$name/patroni.pgpass
  authentication:
    superuser:
      username: postgres
      password: '$super_password'
    replication:
      username: replicator
      password: '$replication_password'
  parameters:
    unix_socket_directories: '$folder/$name'
    unix_socket_permissions: '0700'
    shared_buffers: 64MB
    fsync: '$fsync'
  pg_hba:
    - local all all trust
    - host replication replicator 127.0.0.1/32 scram-sha-256
    - host all all 127.0.0.1/32 scram-sha-256
  basebackup:
    - checkpoint: fast
EOF
    chown -R "$owner_uid:$owner_gid" "$folder/$name"
    chmod 700 "$folder/$name"
  done
  echo "rest_user=patroni" >>"$record"
  for name in "${nodes[@]}"; do start_node "$name"; done

  rest() { value "${1}_rest"; }
  primary_and_sync() {
    local primary="" sync=0 replicas=0 name
    for name in "${nodes[@]}"; do
      if answers "$(rest "$name")/primary" 200; then primary=$name; fi
      if answers "$(rest "$name")/sync" 200; then sync=$((sync + 1)); fi
      if answers "$(rest "$name")/replica" 200; then replicas=$((replicas + 1)); fi
    done
    [ -n "$primary" ] && [ $sync -ge 1 ] && [ $replicas -eq 2 ]
  }
  await 120 "no primary with a synchronous standby and a third node (see $folder/node*/patroni.log)" primary_and_sync
  ready=$(date +%s.%N)

  # The service's role and database, made on the primary through its own
  # socket. Behind a pooler the start-up packet carries no settings, so the
  # role carries the service's time-outs.
  for name in "${nodes[@]}"; do
    if answers "$(rest "$name")/primary" 200; then primary=$name; fi
  done
  as_owner psql -X -q -v ON_ERROR_STOP=1 -h "$folder/$primary" -p "$(value "${primary}_port")" -U postgres -d postgres \
    >>"$folder/setup.log" 2>&1 <<EOF || fail "the service's role and database could not be made (see $folder/setup.log)"
CREATE ROLE velkaria LOGIN PASSWORD '$app_password';
ALTER ROLE velkaria SET statement_timeout = '5s';
ALTER ROLE velkaria SET idle_in_transaction_session_timeout = '60s';
CREATE DATABASE velkaria OWNER velkaria ENCODING 'UTF8' TEMPLATE template0;
EOF

  mkdir "$folder/haproxy"
  cat >"$folder/haproxy/haproxy.cfg" <<EOF
global
    maxconn 4000
defaults
    mode tcp
    retries 1
    timeout connect 1s
    timeout client 1h
    timeout server 1h
    timeout check 1s
listen primary
    bind 127.0.0.1:$haproxy_port
    option httpchk
    http-check send meth OPTIONS uri /primary
    http-check expect status 200
    # A node that stops being the primary loses its sessions at once, so
    # that nothing is written to it after the switch.
    default-server inter 500ms fastinter 250ms downinter 250ms fall 2 rise 1 on-marked-down shutdown-sessions
$haproxy_servers
EOF
  mkdir "$folder/pgbouncer"
  printf '"velkaria" "%s"\n' "$app_password" >"$folder/pgbouncer/userlist.txt"
  cat >"$folder/pgbouncer/pgbouncer.ini" <<EOF
[databases]
velkaria = host=127.0.0.1 port=$haproxy_port dbname=velkaria
[pgbouncer]
listen_addr = 127.0.0.1
listen_port = $bouncer_port
unix_socket_dir =
auth_type = scram-sha-256
auth_file = $folder/pgbouncer/userlist.txt
pool_mode = transaction
max_client_conn = 2000
default_pool_size = 40
; While no primary can be reached, the server is tried again every second,
; and a query waits at most 2 s for a server connection before it is
; refused (the service answers 503; the outbox sends the report again).
server_login_retry = 1
server_connect_timeout = 2
query_wait_timeout = 2
logfile = $folder/pgbouncer/pgbouncer.log
pidfile = $folder/pgbouncer/pgbouncer.pid
EOF
  chown -R "$owner_uid:$owner_gid" "$folder/haproxy" "$folder/pgbouncer"
  chmod 600 "$folder/pgbouncer/userlist.txt"
  as_owner haproxy -D -f "$folder/haproxy/haproxy.cfg" -p "$folder/haproxy/haproxy.pid" \
    >>"$folder/haproxy/haproxy.log" 2>&1 || fail "HAProxy did not start (see $folder/haproxy/haproxy.log)"
  as_owner pgbouncer -q -d "$folder/pgbouncer/pgbouncer.ini" >>"$folder/pgbouncer/start.log" 2>&1 ||
    fail "PgBouncer did not start (see $folder/pgbouncer/)"
  # HAProxy counts every node up until its first checks: ready once five
  # connections in a row reach the primary.
  on_primary() { [ "$(PGPASSFILE="$folder/pgpass" psql -X -qAt -d "$1" -c 'SELECT pg_is_in_recovery()')" = f ]; }
  five_on_primary() { for _ in 1 2 3 4 5; do on_primary "$(value direct)" || return 1; done; }
  await 30 "the primary cannot be reached through HAProxy" five_on_primary
  await 30 "the primary cannot be reached through PgBouncer" on_primary "$(value pooler)"

  python3 -c "print('throwaway-cluster: a primary and a synchronous standby in %.1f s, all ready in %.1f s'
               % ($ready - $began, $(date +%s.%N) - $began))"
  echo "  record:      $record"
  echo "  PGPASSFILE=$folder/pgpass"
  echo "  pooler:      $(value pooler)"
  echo "  direct:      $(value direct)"
  echo "  patronictl -c $folder/node1/patroni.yml list"
  ;;
stop)
  [ -f "$record" ] || exit 0
  folder=$(value folder)
  case "$folder" in
  "${TMPDIR:-/tmp}"/velkaria-cluster-*) ;;
  *) fail "not a folder this script made: $folder" ;;
  esac
  for pidfile in "$folder/pgbouncer/pgbouncer.pid" "$folder/haproxy/haproxy.pid"; do
    if pid=$(ours "$pidfile"); then kill -TERM "$pid" 2>/dev/null || true; fi
  done
  # The nodes go as a lost machine does; nothing of them is kept.
  for name in "${nodes[@]}"; do kill_node "$name" || true; done
  if pid=$(ours "$folder/etcd/etcd.pid"); then
    kill -TERM "$pid" 2>/dev/null || true
    await 10 "etcd did not stop" gone "$pid"
  fi
  etcd_data=$(value etcd_data)
  case "$etcd_data" in /dev/shm/velkaria-cluster-etcd-*) rm -rf "$etcd_data" ;; esac
  rm -rf "$folder" "$record"
  ;;
status)
  folder=$(value folder)
  as_owner patronictl -c "$folder/node1/patroni.yml" list
  ;;
kill | revive)
  folder=$(value folder)
  case " ${nodes[*]} " in *" $node "*) ;; *) fail "no node $node" ;; esac
  if [ "$command" = kill ]; then
    kill_node "$node" || fail "$node is not running"
  else
    ours "$folder/$node/patroni.pid" >/dev/null && fail "$node is running"
    start_node "$node"
  fi
  ;;
switchover)
  # In synchronous mode the candidate is the synchronous standby, which
  # Patroni picks when NODE is left out.
  folder=$(value folder)
  if [ -n "$node" ]; then
    case " ${nodes[*]} " in *" $node "*) ;; *) fail "no node $node" ;; esac
    candidate=(--candidate "$node")
  else
    candidate=()
  fi
  leader=""
  for name in "${nodes[@]}"; do
    if answers "$(value "${name}_rest")/primary" 200; then leader=$name; fi
  done
  [ -n "$leader" ] || fail "there is no primary to switch over from"
  output=$(as_owner patronictl -c "$folder/node1/patroni.yml" switchover velkaria --leader "$leader" \
    "${candidate[@]}" --force 2>&1) || true
  # patronictl exits with 0 also when the switchover was refused.
  grep -q "Successfully switched over" <<<"$output" || fail "the switchover failed: $(grep -i fail <<<"$output")"
  ;;
*)
  fail "unknown command $command"
  ;;
esac
