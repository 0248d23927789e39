#!/usr/bin/env bash
# Installs the Debian 12 packages the app, its tests and its benchmarks need.
# Quick when they are already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libcairo2-dev libpango1.0-dev librsvg2-dev fontconfig
  libcurl4-openssl-dev curl ca-certificates libpugixml-dev nlohmann-json3-dev
  libmicrohttpd-dev libsqlite3-dev libsodium-dev libicu-dev
  libpq-dev postgresql
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-sil-andika
  xvfb xauth clang libclang-rt-14-dev
  xdotool pulseaudio
  hunspell hunspell-pt-pt
  desktop-file-utils appstream librsvg2-bin dpkg-dev file
  poppler-utils time
  chromium chromium-driver python3-selenium tidy
  patroni etcd-server haproxy pgbouncer  # tests only: the pooler and the throwaway cluster's failover
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
