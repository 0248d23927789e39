#!/usr/bin/env bash
# Without a display the app says it cannot open a window, with a hint, and
# ends at once with a non-zero status (it used to run on with no window).
# Those two lines are all it says: no library's complaint about a missing
# XDG_RUNTIME_DIR, as on a server or in a container.
set -uo pipefail
app=$1
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
for display in "" ":97"; do
  if [ -z "$display" ]; then
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR SDL_AUDIODRIVER=dummy \
      timeout 20 "$app" --store-dir "$store" 2>&1)
  else
    out=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR DISPLAY="$display" SDL_AUDIODRIVER=dummy \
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
  lines=$(wc -l <<<"$out")
  [ "$lines" -eq 2 ] || { echo "display '$display': expected the message and its hint alone, got: $out" >&2; exit 1; }
done
