#!/usr/bin/env bash
# Idle at zero: the real window under a private Xvfb, left alone for a while
# on the menu, on level 1's first exercise, and after a sound there (once
# the sound device has closed). For each, over MEASURE seconds: the presents
# (from --frame-log), the context switches of all the process's threads and
# the CPU time, from /proc. Run by hand, when the machine is quiet.
#
#   bench/idle.sh [MEASURE]        (10 seconds by default; BUILD_DIR=build)
set -euo pipefail
cd "$(dirname "$0")/.."
measure=${1:-10}
. bench/window_bench.sh
start_window_bench 1024 600 xdotool
"$app" --store-dir "$work/store" --seed 1 --frame-log "$work/frames" >/dev/null 2>&1 &
app_pid=$!

switches() {
  cat /proc/$app_pid/task/*/status | awk '/ctxt_switches/ {n += $2} END {print n}'
}
cpu_ticks() { awk '{print $14 + $15}' /proc/$app_pid/stat; }

# The window fills the screen, so stage and screen coordinates agree.
click() {
  xdotool mousemove "$1" "$2" click 1
}

watch() {
  local presents0 switches0 cpu0
  presents0=$(grep -vc '^#' "$work/frames" || true)
  switches0=$(switches)
  cpu0=$(cpu_ticks)
  sleep "$measure"
  local presents=$(($(grep -vc '^#' "$work/frames" || true) - presents0))
  local woken=$(($(switches) - switches0))
  local ticks=$(($(cpu_ticks) - cpu0))
  python3 -c "
import os
hz = os.sysconf('SC_CLK_TCK')
print(f'  {\"$1\":<34} {$presents:5d} presents  {$woken:6d} context switches  {100 * $ticks / hz / $measure:6.3f} % CPU')"
}

echo "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) at the start; ${measure} s each"
sleep 12  # the spinner, the menu's reveal and the idle steps
watch "menu"
before=$(grep -vc '^#' "$work/frames")
click 512 385  # level 1
sleep 5
echo "  (the hand-over into level 1: $(($(grep -vc '^#' "$work/frames") - before)) presents)"
watch "level 1, exercise 1"
click 130 558  # check: a wrong answer, with its sound
sleep 4        # the sound, and the device's closing after it
watch "level 1, after a sound"
measure=1
click 130 558  # again: the first second after a sound, the device open
watch "level 1, the second after a sound"
