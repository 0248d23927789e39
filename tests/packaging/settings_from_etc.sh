#!/usr/bin/env bash
# The installed app finds the school's platform through the computer's
# settings file: both packages unpacked with dpkg -x, the packaged service
# on a free loopback port, and the packaged app, in a private mount
# namespace whose /etc/multiplos is a temporary folder naming that port,
# logs in as the demo pupil with no --platform-url. The same run shows a
# broken user's file named in one line and passed over, and --platform-url
# over both files. Skipped (77) only where no mount namespace may be made.
set -euo pipefail
out=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

# Root makes the namespace; anyone else through a user namespace of their own.
unshare_cmd=()
for candidate in "unshare -m" "unshare -r -m"; do
  if $candidate true 2>/dev/null; then
    read -r -a unshare_cmd <<<"$candidate"
    break
  fi
done
if [ ${#unshare_cmd[@]} -eq 0 ]; then
  echo "skipped: this machine lets no process make a mount namespace (unshare -m and unshare -r -m both refused)"
  exit 77
fi

had_etc_multiplos=no
if [ -e /etc/multiplos ]; then had_etc_multiplos=yes; fi
work=$(mktemp -d)
service_pid=""
cleanup() {
  if [ -n "$service_pid" ]; then kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

dpkg -x "$(ls "$out"/multiplos_*.deb)" "$work/app"
dpkg -x "$(ls "$out"/velkaria-server_*.deb)" "$work/server"
server="$work/server/usr/bin/velkaria-server"
app="$work/app/usr/bin/multiplos"

data="$work/data"
"$server" admin --data "$data" seed-demo >/dev/null
{ read -r user; read -r password; } <"$data/demo-pupil.txt"
"$server" --listen 127.0.0.1:0 --data "$data" >"$work/service.log" 2>&1 &
service_pid=$!
url=""
for _ in $(seq 1 200); do
  url=$(sed -n 's/^velkaria-server: listening on \(http[^ ]*\) .*/\1/p' "$work/service.log")
  [ -n "$url" ] && break
  [ -d "/proc/$service_pid" ] || fail "the service did not start: $(cat "$work/service.log")"
  sleep 0.05
done
[ -n "$url" ] || fail "the service did not start: $(cat "$work/service.log")"

# What the computer's file says: the service's address and nothing else.
etc="$work/etc-multiplos"
mkdir -p "$etc"
printf '{ "platformUrl": "%s" }\n' "$url" >"$etc/settings.json"
# A user's file that is not JSON: named on standard error, then passed over.
config="$work/config"
mkdir -p "$config/multiplos"
printf '{ "platformUrl": \n' >"$config/multiplos/settings.json"

# logs_in [APP OPTIONS...]: the app's answers to a login (remembered, so
# that the store shows it), in the namespace.
# /etc/multiplos is made a mount point there: a private copy of /etc holds
# an empty folder for it when the computer has none, so that nothing
# outside the namespace changes.
logs_in() {
  printf '%s\n' \
    '{"cmd":"advance","seconds":10}' \
    '{"cmd":"click","path":"subBT.loginButton"}' \
    '{"cmd":"advance","seconds":1.5}' \
    '{"cmd":"click","path":"autenticacao.userVelkar"}' \
    '{"cmd":"type","text":"'"$user"'"}' \
    '{"cmd":"click","path":"autenticacao.passwordVelkar"}' \
    '{"cmd":"type","text":"'"$password"'"}' \
    '{"cmd":"press","path":"autenticacao.assinalaLoginBT"}' \
    '{"cmd":"click","path":"autenticacao.loginEntrar"}' \
    '{"cmd":"advance","seconds":0}' \
    '{"cmd":"advance","seconds":0}' \
    '{"cmd":"store"}' \
    '{"cmd":"quit"}' |
    "${unshare_cmd[@]}" env ETC_MULTIPLOS="$etc" WORK="$work" XDG_CONFIG_HOME="$config" bash -c '
      set -e
      if [ ! -d /etc/multiplos ]; then
        cp -a /etc "$WORK/etc-copy" 2>/dev/null || true
        mkdir -p "$WORK/etc-copy/multiplos"
        mount --bind "$WORK/etc-copy" /etc
      fi
      mount --bind "$ETC_MULTIPLOS" /etc/multiplos
      cd "$WORK"
      exec "$0" --automation --seed 3 --http-timeout 10 "$@" 2>"$WORK/app.err"' "$app" "$@"
}

answers=$(logs_in)
store=$(tail -n 2 <<<"$answers" | head -n 1)
grep -q '"loggedin":1' <<<"$store" || fail "the app did not log in through /etc/multiplos/settings.json: $answers"
grep -q "\"user\":\"$user\"" <<<"$store" || fail "logged in as another: $store"
grep -q '"token":"[0-9a-f]\{32\}"' <<<"$store" || fail "no session token kept: $store"
said=$(cat "$work/app.err")
[ "$(grep -c . <<<"$said")" -eq 1 ] || fail "expected one line about the user's file, got: $said"
grep -q "^multiplos: $config/multiplos/settings.json: not valid JSON (line 2, column 1); skipped$" <<<"$said" ||
  fail "the broken user's file is not named: $said"
[ "$had_etc_multiplos" = yes ] || [ ! -e /etc/multiplos ] || fail "the test left /etc/multiplos on the computer"

# --platform-url comes first: a port where nothing listens, so no login.
closed="http://127.0.0.1:9/"
answers=$(logs_in --platform-url "$closed")
grep -q '"loggedin":1' <<<"$(tail -n 2 <<<"$answers" | head -n 1)" && fail "--platform-url did not come before the settings files"
echo "the unpacked app logged in to $url, named only by /etc/multiplos/settings.json"
