#!/usr/bin/env bash
# Unpacks the packages that make_packages.sh made into a temporary root
# with dpkg -x (no real install), checks that the files are where the
# desktop, man and dpkg look for them, and runs the unpacked app from there:
# it must find its own layout beside its executable.
set -euo pipefail
out=$1 id=$2 server=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

app_deb=$(ls "$out"/multiplos_*.deb)

# The dependencies: the libraries found by dpkg-shlibdeps, plus what it cannot see.
depends=$(dpkg-deb -f "$app_deb" Depends)
for wanted in fonts-sil-andika fonts-dejavu-core librsvg2-2 libcurl4 libsdl2-2.0-0 libcairo2 libpango-1.0-0; do
  grep -q "$wanted" <<<"$depends" || fail "the app's package does not depend on $wanted: $depends"
done
dpkg-deb -f "$app_deb" Description | grep -q "SPDX-License-Identifier: GPL-3.0-or-later AND CC-BY-SA-4.0" ||
  fail "no SPDX line in the app's description"
[ "$(dpkg-deb -f "$app_deb" Version)" = "$(dpkg-deb -f "$app_deb" Version | sed 's/-[0-9]*$//')-1" ] ||
  fail "the version has no Debian revision: $(dpkg-deb -f "$app_deb" Version)"
# The settings file is the package's conffile: an upgrade keeps IT's edit.
dpkg-deb --ctrl-tarfile "$app_deb" | tar -xO ./conffiles | grep -qx /etc/multiplos/settings.json ||
  fail "/etc/multiplos/settings.json is not a conffile"

root="$work/root"
dpkg -x "$app_deb" "$root"
for file in usr/bin/multiplos \
  "usr/share/applications/$id.desktop" \
  "usr/share/metainfo/$id.metainfo.xml" \
  "usr/share/icons/hicolor/scalable/apps/$id.svg" \
  "usr/share/icons/hicolor/48x48/apps/$id.png" \
  "usr/share/icons/hicolor/256x256/apps/$id.png" \
  usr/share/man/man1/multiplos.1.gz \
  usr/share/doc/multiplos/copyright \
  usr/share/doc/multiplos/changelog.Debian.gz \
  etc/multiplos/settings.json \
  usr/share/multiplos/layout/library.xml; do
  [ -s "$root/$file" ] || fail "$file is missing from the package"
done
[ ! -e "$root/usr/share/multiplos/layout/demo" ] || fail "the demo layout of the tests is packed"
grep -q '"platformUrl": "http://127.0.0.1:8765/"' "$root/etc/multiplos/settings.json" ||
  fail "the shipped settings do not point at the service on this computer: $(cat "$root/etc/multiplos/settings.json")"
gzip -t "$root/usr/share/man/man1/multiplos.1.gz" || fail "the man page is not gzip"
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  "$root/usr/share/doc/multiplos/copyright" || fail "the copyright file is not machine-readable"
for licence in GPL-3.0-or-later CC-BY-SA-4.0; do
  grep -q "^License: $licence$" "$root/usr/share/doc/multiplos/copyright" || fail "the copyright file lacks $licence"
done
file -b "$root/usr/share/icons/hicolor/48x48/apps/$id.png" | grep -q "48 x 48" || fail "the 48-px icon is not 48 px"
grep -q "^Exec=multiplos$" "$root/usr/share/applications/$id.desktop" || fail "the desktop entry does not run multiplos"
grep -q "^Icon=$id$" "$root/usr/share/applications/$id.desktop" || fail "the desktop entry names another icon"

"$root/usr/bin/multiplos" --version | grep -q "^multiplos (Múltiplos e Divisores) [0-9]" || fail "--version"

# A round trip through the automation protocol from the unpacked place, in
# a folder that holds no layout, with the source tree out of sight.
shot="$work/menu.png"
answers=$(cd "$work" && printf '%s\n' \
  '{"cmd":"advance","seconds":10}' \
  '{"cmd":"get","path":"nivel1"}' \
  '{"cmd":"key","key":"tab"}' \
  '{"cmd":"shell"}' \
  '{"cmd":"screenshot","path":"'"$shot"'"}' \
  '{"cmd":"quit"}' | "$root/usr/bin/multiplos" --automation 2>&1)
grep -q '"exists":true' <<<"$(sed -n 2p <<<"$answers")" || fail "the menu is not there: $answers"
grep -q '"focus":"nivel0"' <<<"$(sed -n 4p <<<"$answers")" || fail "Tab did not reach the first card: $answers"
[ -s "$shot" ] || fail "no screenshot"

if [ "$server" = with-server ]; then
  server_deb=$(ls "$out"/velkaria-server_*.deb)
  [ "$(dpkg-deb -f "$server_deb" Description | head -1)" != "$(dpkg-deb -f "$app_deb" Description | head -1)" ] ||
    fail "both packages have the same synopsis"
  sroot="$work/server"
  dpkg -x "$server_deb" "$sroot"
  unit="$sroot/usr/lib/systemd/system/velkaria-server.service"
  [ -x "$sroot/usr/bin/velkaria-server" ] || fail "the service's program is missing"
  [ -s "$sroot/usr/share/man/man1/velkaria-server.1.gz" ] || fail "the service has no man page"
  [ -s "$sroot/usr/share/doc/velkaria-server/changelog.Debian.gz" ] || fail "the service has no changelog"
  grep -q "^User=velkaria$" "$unit" || fail "the unit does not run the service as its own user"
  grep -q "127.0.0.1" "$unit" || fail "the unit does not listen on loopback by default"
  grep -q -- "--data /var/lib/velkaria-server" "$unit" || fail "the unit keeps its data elsewhere"
  grep -q "^ExecStart=/usr/bin/velkaria-server " "$unit" || fail "the unit runs another program: $(grep ExecStart "$unit")"
  grep -q "^Documentation=man:velkaria-server(1)$" "$unit" || fail "the unit does not point at its man page"
  # systemd's own check of the unit, the man page found where the package
  # puts it and the program where it was unpacked.
  if command -v systemd-analyze >/dev/null && command -v man >/dev/null; then
    sed "s|^ExecStart=/usr/bin/|ExecStart=$sroot/usr/bin/|" "$unit" >"$work/velkaria-server.service"
    MANPATH="$sroot/usr/share/man" systemd-analyze verify "$work/velkaria-server.service" ||
      fail "systemd-analyze verify finds fault with the unit"
  fi
  control="$work/control"
  dpkg-deb -e "$server_deb" "$control"
  grep -q "adduser --system" "$control/postinst" || fail "postinst makes no system user"
  # The unit is enabled through deb-systemd-helper (first install only) and
  # started, restarted on an upgrade, stopped on removal through
  # deb-systemd-invoke; systemctl itself only reloads.
  grep -q "deb-systemd-helper --quiet was-enabled" "$control/postinst" || fail "postinst enables the unit every time"
  grep -q "_dh_action=restart" "$control/postinst" || fail "an upgrade does not restart the service"
  grep -q "deb-systemd-invoke stop" "$control/prerm" || fail "removal does not stop the service"
  if grep -h "systemctl" "$control/postinst" "$control/prerm" "$control/postrm" | grep -v "daemon-reload"; then
    fail "a maintainer script calls systemctl for more than a reload"
  fi
fi
echo "packages unpacked and run"
