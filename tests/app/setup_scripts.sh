#!/usr/bin/env bash
# The set-up scripts as a newcomer meets them: scripts/run.sh --help prints
# the help and starts nothing; scripts/install-deps.sh run asks for no
# test-only package, and without root and without sudo it prints the
# apt-get line to run as root and stops.
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# --help: the help, and no platform started (its data folder never made).
help=$(XDG_DATA_HOME="$work/data" MULTIPLOS_PLATFORM_LISTEN=127.0.0.1:9 "$root/scripts/run.sh" --help)
grep -q "^Usage: scripts/run.sh" <<<"$help" || fail "run.sh --help prints no usage: $help"
[ ! -e "$work/data" ] || fail "run.sh --help started the platform"

# A computer with none of the packages, no sudo, and a user who is not
# root: the scripts see only these commands.
shim="$work/bin"
mkdir -p "$shim"
for tool in bash env grep id sed cat; do ln -s "$(command -v "$tool")" "$shim/$tool"; done
printf '#!/bin/sh\nexit 1\n' >"$shim/dpkg-query"
printf '#!/bin/sh\necho "apt-get must not run here" >&2\nexit 99\n' >"$shim/apt-get"
chmod 755 "$shim/dpkg-query" "$shim/apt-get" "$work"
as_user=()
if [ "$(id -u)" -eq 0 ]; then as_user=(runuser -u nobody --); fi

for profile in run test; do
  status=0
  said=$("${as_user[@]}" env -i PATH="$shim" bash "$root/scripts/install-deps.sh" "$profile" 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "$profile: expected exit 1 without root and sudo, got $status: $said"
  line=$(grep "^  apt-get update && apt-get install -y --no-install-recommends " <<<"$said") ||
    fail "$profile: no apt-get line to run as root: $said"
  grep -q "as root" <<<"$said" || fail "$profile: does not say to run it as root: $said"
  grep -q " build-essential " <<<"$line" || fail "$profile: the line lacks the compiler: $line"
  for test_only in chromium postgresql clang hunspell poppler-utils lintian libgtest-dev xvfb; do
    if [ "$profile" = run ] && grep -qw -- "$test_only" <<<"$line"; then fail "run installs $test_only: $line"; fi
    if [ "$profile" = test ] && ! grep -qw -- "$test_only" <<<"$line"; then fail "test lacks $test_only: $line"; fi
  done
done
echo "run.sh --help only helps; install-deps.sh asks for what each command needs"
