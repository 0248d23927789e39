#!/usr/bin/env bash
# Starts the real window on a virtual X server and waits for frames to be
# presented.
set -euo pipefail
app=$1
export SDL_AUDIODRIVER=dummy
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
out=$(timeout 45 xvfb-run -a -s "-screen 0 1280x800x24" "$app" --frames 3 --store-dir "$store" 2>&1) || {
  echo "$out" >&2
  exit 1
}
grep -q "presented 3 frames" <<<"$out" || { echo "$out" >&2; exit 1; }
