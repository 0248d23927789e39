#!/usr/bin/env bash
# Starts the local stand-in of the learning platform (velkaria-server) on
# loopback, with its data in the user's data folder and the demo school
# seeded (teacher code "velkri", classes of the current school year), and
# prints its address, which is what the app's --platform-url takes.
#
#   scripts/local-platform.sh               serves in the foreground until Ctrl-C
#   scripts/local-platform.sh --background  starts it unless it already answers, prints the address
#   scripts/local-platform.sh --stop        stops the one started with --background, and returns once it has exited
#   scripts/local-platform.sh --running     exits 0 when a platform answers at the address
#   scripts/local-platform.sh --demo-pupil  prints the demo pupil's user name and password, a line each
#   scripts/local-platform.sh --demo-teacher  prints the demo teacher's code and password, a line each
#
# The demo data has one pupil to log in with in the app, and its teacher to
# log in with on the teachers' pages (the address and /professor); their
# passwords are drawn at random when the demo is first seeded and kept in
# the data folder (demo-pupil.txt, demo-teacher.txt, readable by the user
# alone).
#
# MULTIPLOS_PLATFORM_LISTEN (default 127.0.0.1:8765) sets where it listens;
# BUILD_DIR (default build/) which build's executable it runs.
set -euo pipefail
umask 077
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
server="$build/server/velkaria-server"
data="${XDG_DATA_HOME:-$HOME/.local/share}/multiplos/platform"
listen="${MULTIPLOS_PLATFORM_LISTEN:-127.0.0.1:8765}"
url="http://$listen/"
pidfile="$data/server.pid"
logfile="$data/server.log"

mode="${1:-}"
case "$mode" in
  "" | --background | --stop | --running | --demo-pupil | --demo-teacher) ;;
  *) echo "usage: $0 [--background | --stop | --running | --demo-pupil | --demo-teacher]" >&2; exit 2 ;;
esac

# True when the pid file names a live velkaria-server (not a process that
# happens to have been given the same id since).
started_here() {
  [ -f "$pidfile" ] || return 1
  local pid
  pid="$(cat "$pidfile")"
  [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q velkaria-server
}

answers() {
  command -v curl >/dev/null && curl -fsS -o /dev/null --max-time 2 "${url}menuprincipal.php" 2>/dev/null
}

if [ "$mode" = --stop ]; then
  if started_here; then
    pid="$(cat "$pidfile")"
    kill "$pid" 2>/dev/null || true
    # Returns once the service has exited: its port and database are free then.
    for _ in $(seq 1 100); do
      [ -d "/proc/$pid" ] || break
      sleep 0.05
    done
    if [ -d "/proc/$pid" ]; then
      kill -KILL "$pid" 2>/dev/null || true
      while [ -d "/proc/$pid" ]; do sleep 0.05; done
    fi
  fi
  rm -f "$pidfile"
  exit 0
fi

if [ "$mode" = --running ]; then
  answers
  exit
fi

if [ "$mode" = --demo-pupil ] || [ "$mode" = --demo-teacher ]; then
  kept="$data/${mode#--}.txt"
  [ -r "$kept" ] || exit 1
  cat "$kept"
  exit 0
fi

if [ ! -x "$server" ]; then
  if [ "$build" = "$root/build" ]; then
    "$root/scripts/build.sh" --profile run --target velkaria-server >&2
  else
    echo "$0: no $server; build the target velkaria-server first" >&2
    exit 1
  fi
fi

mkdir -p "$data"
chmod 700 "$data"
"$server" admin --data "$data" seed-demo >&2

if [ -z "$mode" ]; then
  echo "$url"
  exec "$server" --listen "$listen" --data "$data"
fi

if answers; then
  echo "$url"
  exit 0
fi
"$server" --listen "$listen" --data "$data" >"$logfile" 2>&1 </dev/null &
echo $! >"$pidfile"
# Up to 30 s: on a busy computer the demo data's hashes and the start take a while.
for _ in $(seq 1 600); do
  if grep -q "listening on" "$logfile" 2>/dev/null; then
    echo "$url"
    exit 0
  fi
  if ! started_here; then
    cat "$logfile" >&2
    rm -f "$pidfile"
    exit 1
  fi
  sleep 0.05
done
echo "$0: the platform did not start; see $logfile" >&2
exit 1
