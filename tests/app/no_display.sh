#!/usr/bin/env bash
# Without a display the app says it cannot open a window, with a hint, and
# ends at once with a non-zero status (it used to run on with no window).
set -uo pipefail
app=$1
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
for display in "" ":97"; do
  if [ -z "$display" ]; then
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
      timeout 20 "$app" --store-dir "$store" 2>&1)
  else
    out=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" SDL_AUDIODRIVER=dummy \
      timeout 20 "$app" --store-dir "$store" 2>&1)
  fi
  status=$?
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
    echo "display '$display': expected a quick failure, got status $status: $out" >&2
    exit 1
  fi
  for wanted in "cannot open a window" "xvfb-run"; do
    grep -q "$wanted" <<<"$out" || { echo "display '$display': no '$wanted' in: $out" >&2; exit 1; }
  done
done
