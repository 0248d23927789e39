#!/usr/bin/env bash
# Makes the Debian packages with CPack, unpacks the app's into a temporary
# root with dpkg -x (no real install), checks that the files are where the
# desktop looks for them, and runs the unpacked app from there: it must find
# its own layout beside its executable.
set -euo pipefail
build=$1 id=$2 server=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
app_deb=$(ls "$work"/out/multiplos_*.deb)

# The dependencies: the libraries found by dpkg-shlibdeps, plus what it cannot see.
depends=$(dpkg-deb -f "$app_deb" Depends)
for wanted in fonts-sil-andika fonts-dejavu-core librsvg2-2 libcurl4 libsdl2-2.0-0 libcairo2 libpango-1.0-0; do
  grep -q "$wanted" <<<"$depends" || fail "the app's package does not depend on $wanted: $depends"
done
dpkg-deb -f "$app_deb" Description | grep -q "SPDX-License-Identifier: GPL-3.0-or-later AND CC-BY-SA-4.0" ||
  fail "no SPDX line in the app's description"

root="$work/root"
dpkg -x "$app_deb" "$root"
for file in usr/bin/multiplos \
  "usr/share/applications/$id.desktop" \
  "usr/share/metainfo/$id.metainfo.xml" \
  "usr/share/icons/hicolor/scalable/apps/$id.svg" \
  "usr/share/icons/hicolor/48x48/apps/$id.png" \
  "usr/share/icons/hicolor/256x256/apps/$id.png" \
  usr/share/man/man1/multiplos.1 \
  usr/share/doc/multiplos/copyright \
  usr/share/multiplos/layout/library.xml; do
  [ -s "$root/$file" ] || fail "$file is missing from the package"
done
[ ! -e "$root/usr/share/multiplos/layout/demo" ] || fail "the demo layout of the tests is packed"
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
  server_deb=$(ls "$work"/out/velkaria-server_*.deb)
  sroot="$work/server"
  dpkg -x "$server_deb" "$sroot"
  unit="$sroot/usr/lib/systemd/system/velkaria-server.service"
  [ -x "$sroot/usr/bin/velkaria-server" ] || fail "the service's program is missing"
  grep -q "^User=velkaria$" "$unit" || fail "the unit does not run the service as its own user"
  grep -q "127.0.0.1" "$unit" || fail "the unit does not listen on loopback by default"
  grep -q -- "--data /var/lib/velkaria-server" "$unit" || fail "the unit keeps its data elsewhere"
  control="$work/control"
  dpkg-deb -e "$server_deb" "$control"
  grep -q "adduser --system" "$control/postinst" || fail "postinst makes no system user"
fi
echo "packages made, unpacked and run"
