#!/usr/bin/env bash
# `cmake --install` into a staging root with the prefix /usr/local, as the
# README's install does on the computer itself: the unit runs the program
# where this install put it, systemd finds nothing wrong with it, the
# system user comes with a sysusers.d file, and the settings file goes to
# /etc/multiplos, where the app reads it whatever the prefix.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr/local >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install"; }
unit="$root/usr/local/lib/systemd/system/velkaria-server.service"
[ -s "$unit" ] || fail "no unit under /usr/local/lib/systemd/system"
grep -q "^ExecStart=/usr/local/bin/velkaria-server " "$unit" || fail "the unit runs another program: $(grep ExecStart "$unit")"
[ -x "$root/usr/local/bin/velkaria-server" ] || fail "no program at the unit's ExecStart"
grep -q "^User=velkaria$" "$unit" || fail "the unit does not run as velkaria"
grep -q '^u velkaria ' "$root/usr/local/lib/sysusers.d/velkaria-server.conf" || fail "no sysusers.d file for the user velkaria"
grep -q "systemd-sysusers" "$work/install.log" || fail "the install does not say how the user is made: $(cat "$work/install.log")"
grep -q '"platformUrl"' "$root/etc/multiplos/settings.json" || fail "no /etc/multiplos/settings.json"
[ -s "$root/usr/local/share/man/man1/velkaria-server.1.gz" ] || fail "no man page of the service"
if command -v systemd-analyze >/dev/null && command -v man >/dev/null; then
  sed "s|^ExecStart=/usr/local/bin/|ExecStart=$root/usr/local/bin/|" "$unit" >"$work/velkaria-server.service"
  MANPATH="$root/usr/local/share/man" systemd-analyze verify "$work/velkaria-server.service" ||
    fail "systemd-analyze verify finds fault with the unit"
fi

# An edited settings file is IT's: a second install keeps it.
printf '{ "platformUrl": "https://velkaria.escola.pt/" }\n' >"$root/etc/multiplos/settings.json"
DESTDIR="$root" cmake --install "$build" --prefix /usr/local --component app >"$work/again.log" 2>&1 ||
  { cat "$work/again.log" >&2; fail "cmake --install again"; }
grep -q "velkaria.escola.pt" "$root/etc/multiplos/settings.json" || fail "a second install replaced the edited settings"
echo "installed under /usr/local with a unit that names /usr/local/bin/velkaria-server"
