#!/usr/bin/env bash
# Installs the Debian 12 packages a command needs, and nothing more:
#
#   scripts/install-deps.sh run    build the app and the local platform service and run them (scripts/run.sh)
#   scripts/install-deps.sh test   everything: the tests, the fuzzers, the benchmarks, the packaging checks (scripts/test.sh)
#
# Without a profile it installs for "test". Quick when the packages are
# already there. As root it runs apt-get itself, as another user through
# sudo; with neither, it prints the apt-get line to run as root and stops.
set -euo pipefail

# The compiler and build tools, the libraries the app and the service are
# built on (their -dev packages bring the runtime libraries), the fonts the
# app draws with, and curl, with which scripts/local-platform.sh asks
# whether the platform answers.
run_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libcairo2-dev libpango1.0-dev librsvg2-dev fontconfig
  libcurl4-openssl-dev curl ca-certificates libpugixml-dev nlohmann-json3-dev
  libmicrohttpd-dev libsqlite3-dev libsodium-dev libargon2-dev libicu-dev libpq-dev
  fonts-dejavu-core fonts-sil-andika
)
# What only the tests, the fuzzers and the benchmarks use: GoogleTest and
# Google Benchmark, a PostgreSQL server for the storage tests, the virtual
# display and the sound server of the window tests, clang for the fuzzers,
# the spelling and PDF checks, the desktop files' validators and the icons'
# renderer, the packaging checks (dpkg-dev, lintian, man for systemd's unit
# check), and headless Chromium for the teachers' pages.
test_packages=(
  git
  libgtest-dev libgmock-dev libbenchmark-dev
  postgresql
  xvfb xauth xdotool pulseaudio
  clang libclang-rt-14-dev
  hunspell hunspell-pt-pt poppler-utils time
  desktop-file-utils appstream librsvg2-bin
  dpkg-dev file lintian man-db
  chromium chromium-driver python3-selenium tidy
  patroni etcd-server haproxy pgbouncer  # tests only: the pooler and the throwaway cluster's failover
)

profile=${1:-test}
case "$profile" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  -h | --help)
    sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  *)
    echo "usage: $0 [run | test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

install_line="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    {
      echo "install-deps.sh: ${#missing[@]} packages are missing for '$profile', and without root or sudo they cannot be installed from here."
      echo "Run this as root (su -c '...' or a root shell), then this command again:"
      echo "  $install_line"
    } >&2
    exit 1
  fi
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
