#!/usr/bin/env bash
# Start-up side by side: the app's first present (the spinner) against a
# bare SDL2 + cairo + pango window that draws one line of text
# (bench/bare_window), both without GL, run interleaved under a private
# Xvfb. Prints the medians and ranges of the time from exec to the first
# present and of the peak memory by then, their ratios, and the app's peak
# memory once the menu shows. Run by hand, when the machine is quiet.
#
#   bench/startup.sh [RUNS]        (30 of each by default; BUILD_DIR=build)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-30}
build=${BUILD_DIR:-build}
app=$build/app/multiplos
bare=$build/bench/bare_window
for program in "$app" "$bare"; do
  [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is needed (package xvfb)" >&2; exit 1; }

work=$(mktemp -d)
display=:$((200 + RANDOM % 500))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=$display SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
sleep 1

# One run: prints "milliseconds KiB". The exec moment is taken right
# before the exec, in the shell that becomes the program.
once() {
  local out
  out=$( (export MULTIPLOS_EXEC_TIME=$EPOCHREALTIME; exec "$@") 2>/dev/null)
  sed -n 's/.*first present \([0-9.]*\) ms after exec, peak memory \([0-9]*\) KiB.*/\1 \2/p' <<<"$out"
}

for ((i = 0; i < runs; i++)); do
  once "$bare" >>"$work/bare"
  once "$app" --frames 1 --store-dir "$work/store" >>"$work/app"
done

# The menu: the spinner turns for about five seconds; the peak is read a
# while after it has gone.
for ((i = 0; i < 3; i++)); do
  "$app" --store-dir "$work/store" --seed 1 >/dev/null 2>&1 &
  pid=$!
  sleep 8
  awk '/VmHWM/ {print $2}' "/proc/$pid/status" >>"$work/menu"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done

python3 - "$work" "$runs" <<'PY'
import os, statistics, sys
work, runs = sys.argv[1], sys.argv[2]
def column(name, i):
    with open(os.path.join(work, name)) as f:
        return [float(line.split()[i]) for line in f if line.strip()]
def show(label, values, unit):
    print(f"  {label:<14} median {statistics.median(values):8.1f} {unit}   range {min(values):.1f} to {max(values):.1f}")
load = open("/proc/loadavg").read().split()[:3]
print(f"{os.cpu_count()} cores, load {' '.join(load)} at the end; {runs} runs of each, interleaved")
bare_ms, app_ms = column("bare", 0), column("app", 0)
bare_mem, app_mem = [k / 1024 for k in column("bare", 1)], [k / 1024 for k in column("app", 1)]
print("time from exec to the first present")
show("bare window", bare_ms, "ms")
show("app", app_ms, "ms")
print(f"  ratio of the medians {statistics.median(app_ms) / statistics.median(bare_ms):.2f}")
print("peak memory at the first present")
show("bare window", bare_mem, "MiB")
show("app", app_mem, "MiB")
print(f"  ratio of the medians {statistics.median(app_mem) / statistics.median(bare_mem):.2f}")
menu = [k / 1024 for k in column("menu", 0)]
print("peak memory of the app with the menu shown")
show("app", menu, "MiB")
PY
