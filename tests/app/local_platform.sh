#!/usr/bin/env bash
# scripts/local-platform.sh on a port and a data folder of its own: the demo
# pupil's and the demo teacher's password files are the user's alone, the
# teacher's opens the teachers' pages, and --stop returns only once the
# service has exited.
set -euo pipefail
root=$1
build=$2
home=$(mktemp -d)
trap 'XDG_DATA_HOME="$home" BUILD_DIR="$build" "$root/scripts/local-platform.sh" --stop; rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home" BUILD_DIR="$build"
# A port the kernel has just found free (a random pick may meet another
# program's listener, or a port a client holds).
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
export MULTIPLOS_PLATFORM_LISTEN="127.0.0.1:$port"
script="$root/scripts/local-platform.sh"

if "$script" --running; then echo "something already answers on port $port" >&2; exit 1; fi
url=$("$script" --background 2>"$home/start.log") || { cat "$home/start.log" >&2; exit 1; }
[ "$url" = "http://127.0.0.1:$port/" ] || { echo "unexpected address: $url" >&2; exit 1; }
"$script" --running || { echo "--running says no while it serves" >&2; exit 1; }

file="$home/multiplos/platform/demo-pupil.txt"
[ "$(stat -c %a "$file")" = 600 ] || { echo "the password file is readable by others" >&2; exit 1; }
mapfile -t pupil < <("$script" --demo-pupil)
[ "${pupil[0]}" = aluno.demo ] && [ ${#pupil[1]} -eq 12 ] || { echo "--demo-pupil printed: ${pupil[*]}" >&2; exit 1; }

file="$home/multiplos/platform/demo-teacher.txt"
[ "$(stat -c %a "$file")" = 600 ] || { echo "the teacher's password file is readable by others" >&2; exit 1; }
mapfile -t teacher < <("$script" --demo-teacher)
[ "${teacher[0]}" = velkri ] && [ ${#teacher[1]} -eq 12 ] || { echo "--demo-teacher printed: ${teacher[*]}" >&2; exit 1; }
# The demo teacher's password opens the teachers' pages.
status=$(curl -s -o /dev/null -w '%{http_code} %{redirect_url}' \
  --data-urlencode "codigo=${teacher[0]}" --data-urlencode "palavra-chave=${teacher[1]}" "${url}professor")
[ "$status" = "303 ${url}professor/turmas" ] || { echo "the demo teacher's login answered: $status" >&2; exit 1; }

pid=$(cat "$home/multiplos/platform/server.pid")
"$script" --stop
if [ -d "/proc/$pid" ]; then echo "--stop returned while the service still runs" >&2; exit 1; fi
if "$script" --running; then echo "it still answers after --stop" >&2; exit 1; fi
