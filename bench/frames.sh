#!/usr/bin/env bash
# Frame times of the moments that used to stutter, in the real window under
# a private Xvfb: the start, the hand-overs into and out of each activity,
# the first page turns of the lessons, the first frame of every level-1
# exercise and of level-3 questions, and the goal celebration. The pointer
# is driven with xdotool, along moves planned ahead in the automation mode
# with the same seed (bench/frames_plan.py); the app logs every present
# (--frame-log). Prints, per moment, the presents, the longest and the 99th
# percentile step (events, clock and drawing), the longest drawing and the
# longest time between two presents while it animates.
#
#   bench/frames.sh [SCALE]        (1: a 1024 x 600 window; 2: 2048 x 1200)
set -euo pipefail
cd "$(dirname "$0")/.."
scale=${1:-1}
width=$((1024 * scale)) height=$((600 * scale))
. bench/window_bench.sh
start_window_bench $width $height xdotool

mark() { echo "$1 $EPOCHREALTIME" >>"$work/moments"; }
# Stage coordinates; the window fills the screen.
click() { xdotool mousemove $(($1 * scale)) $(($2 * scale)) click 1; }

eval "$(python3 bench/frames_plan.py "$app" 1)"
mark start
"$app" --store-dir "$work/store" --seed 1 --frame-log "$work/frames" >/dev/null 2>&1 &
app_pid=$!
if [ "$scale" != 1 ]; then
  # The window opens at 1024 x 600; a larger one is a resize, which draws
  # everything afresh at the new scale.
  sleep 0.3
  mark "resized to scale $scale"
  xdotool search --sync --name "Divisores" windowsize $width $height windowmove 0 0
fi
sleep 9
mark "into the lessons";    click 232 385; sleep 3
mark "lesson page turns";   for i in 1 2 3; do click 972 556; sleep 1; done
mark "lessons to the menu"; click 928 36; sleep 3
mark "into level 1";        click 512 385; sleep 4
# Each press of the new-exercise button: the first showing of an exercise,
# or one shown before; the goal game is played to a goal the first time.
declare -A seen=([1]=1)
n=0
for k in $exercises; do
  n=$((n + 1))
  if [ -z "${seen[$k]:-}" ]; then mark "level 1, first frames"; seen[$k]=1; else mark "level 1, new exercises"; fi
  click $new_exercise; sleep 1
  if [ "$n" = "$goal_after" ]; then mark "goal celebration"; click $goal_option; sleep 5; fi
done
mark "level 1 to the menu"; click $retmenu; sleep 3
mark "into level 3";        click 792 385; sleep 4
mark "level 3, questions";  for i in 1 2 3 4 5 6 7 8; do click $new_question; sleep 1; done
mark "level 3 to the menu"; click $retmenu; sleep 3
mark end

python3 - "$work" "$scale" <<'PY'
import os, sys
work, scale = sys.argv[1], sys.argv[2]
frames = []
for line in open(os.path.join(work, "frames")):
    if line.startswith("#"): continue
    t, step, draw, _ = line.split()
    frames.append((float(t), float(step), float(draw)))
moments = [(l.rsplit(" ", 1)[0], float(l.rsplit(" ", 1)[1])) for l in open(os.path.join(work, "moments"))]
load = " ".join(open("/proc/loadavg").read().split()[:3])
print(f"scale {scale}, {os.cpu_count()} cores, load {load} at the end")
print(f"{'moment':<24} {'presents':>8} {'longest step':>13} {'p99 step':>9} {'longest draw':>13} {'longest gap':>12}  (ms)")
# The frames of each moment (a moment may come back: its visits add up),
# and the gaps between presents less than 100 ms apart (an animation's).
order, inside = [], {}
for (name, start), (_, end) in zip(moments, moments[1:]):
    if name not in inside: order.append(name); inside[name] = ([], [])
    got = [f for f in frames if start <= f[0] < end]
    inside[name][0].extend(got)
    inside[name][1].extend(b[0] - a[0] for a, b in zip(got, got[1:]) if b[0] - a[0] < 0.1)
for name in order:
    got, gaps = inside[name]
    if not got:
        print(f"{name:<24} {0:8d}"); continue
    steps = sorted(f[1] for f in got)
    p99 = steps[min(len(steps) - 1, int(len(steps) * 0.99))]
    gap = 1000 * max(gaps) if gaps else 0
    print(f"{name:<24} {len(got):8d} {steps[-1]:13.2f} {p99:9.2f} {max(f[2] for f in got):13.2f} {gap:12.2f}")
PY
