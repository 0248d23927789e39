#!/usr/bin/env bash
# Starts the real window on a virtual X server and waits for frames to be
# presented.
set -euo pipefail
app=$1
export SDL_AUDIODRIVER=dummy
store=$(mktemp -d)
export XDG_CONFIG_HOME=$(mktemp -d)
trap 'rm -rf "$store" "$XDG_CONFIG_HOME"' EXIT
out=$(timeout 45 xvfb-run -a -s "-screen 0 1280x800x24" "$app" --frames 3 --store-dir "$store" 2>&1) || {
  echo "$out" >&2
  exit 1
}
grep -q "presented 3 frames" <<<"$out" || { echo "$out" >&2; exit 1; }
# The window's size is kept for the next run, for the user alone.
kept="$XDG_CONFIG_HOME/multiplos/window.json"
grep -q '"width": 1024' "$kept" || { echo "the window's size was not kept: $(cat "$kept" 2>&1)" >&2; exit 1; }
[ "$(stat -c %a "$kept")" = 600 ] || { echo "$kept is readable by others" >&2; exit 1; }
