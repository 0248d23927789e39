#!/usr/bin/env bash
# Builds the app and the local stand-in of the learning platform, starts the
# platform on loopback (SQLite data in the user's data folder, a demo school
# with teacher code "velkri" and a demo pupil to log in with), prints the
# demo pupil's login and the teachers' pages' address with the demo
# teacher's, and opens the app pointed at it. Extra arguments go to the app;
# --help prints the help and does nothing else.
#
# When the app cannot open its window (no display), it says so and the
# platform this run started is stopped again.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  cat <<'HELP'
Usage: scripts/run.sh [app options]

Builds the app and the local platform service into build/ (installing the
Debian packages they need first: scripts/install-deps.sh run), starts the
service on loopback with a demo school, prints the demo pupil's login and
the teachers' pages' address, and opens the app pointed at it. The options
go to the app. scripts/local-platform.sh --stop stops the service.
HELP
  if [ -x build/app/multiplos ]; then
    echo
    build/app/multiplos --help
  else
    echo
    echo "The app's options: build/app/multiplos --help, once it is built."
  fi
  exit 0
fi

./scripts/build.sh --profile run --target multiplos velkaria-server
started_here=yes
if ./scripts/local-platform.sh --running; then started_here=no; fi
url=$(./scripts/local-platform.sh --background)
echo "The local platform answers at $url (scripts/local-platform.sh --stop stops it)."
if pupil=$(./scripts/local-platform.sh --demo-pupil); then
  { read -r user; read -r password; } <<<"$pupil"
  echo "Log in as \"$user\" with the password \"$password\"."
fi
if teacher=$(./scripts/local-platform.sh --demo-teacher); then
  { read -r code; read -r password; } <<<"$teacher"
  echo "The teachers' pages are at ${url}professor: teacher code \"$code\", password \"$password\"."
fi
status=0
./build/app/multiplos --platform-url "$url" "$@" || status=$?
if [ "$status" -ne 0 ] && [ "$started_here" = yes ]; then
  ./scripts/local-platform.sh --stop
  echo "The local platform started for this run is stopped." >&2
fi
exit "$status"
