#!/usr/bin/env python3
"""Plans the pupil's moves of bench/frames.sh: the same app, with the same
seed, in the automation mode, where every screen can be read. Since the
draws of the random numbers follow the pupil's moves and not the clock, the
window run that makes the same moves sees the same exercises. Prints shell
assignments: where the new-exercise buttons and the options of the goal
game are, which exercise each press of level 1's new-exercise button shows,
and which option scores the goal.

    frames_plan.py APP SEED
"""
import json
import re
import subprocess
import sys

app, seed = sys.argv[1], sys.argv[2]
proc = subprocess.Popen([app, "--automation", "--seed", seed], stdin=subprocess.PIPE,
                        stdout=subprocess.PIPE, text=True)


def ask(**command):
    proc.stdin.write(json.dumps(command) + "\n")
    proc.stdin.flush()
    answer = json.loads(proc.stdout.readline())
    if not answer.get("ok"):
        sys.exit(f"frames_plan: {command} failed: {answer}")
    return answer


def centre(path):
    b = ask(cmd="get", path=path)["bounds"]
    return f"{round(b['x'] + b['width'] / 2)} {round(b['y'] + b['height'] / 2)}"


ask(cmd="advance", seconds=10)
ask(cmd="click", path="nivel1")
ask(cmd="advance", seconds=4)
new_exercise = centre("qN1.trocarimg")
# New exercises until every one of the eleven has been shown; the goal game
# is played (a goal) the first time it shows.
shown, exercises, goal_after, goal_option, options = {1}, [], 0, 0, ""
while len(shown) < 11 and len(exercises) < 60:
    ask(cmd="click", path="qN1.trocarimg")
    ask(cmd="advance", seconds=1)
    frame = ask(cmd="get", path="qN1")["frame"]
    exercises.append(frame)
    shown.add(frame)
    if frame == 6 and not goal_after:
        goal_after = len(exercises)
        text = lambda p: ask(cmd="get", path=p)["text"]
        n = int(re.search(r"múltiplo de (\d+)\.", text("qN1.enunciadoTXT")).group(1))
        goal_option = next(i for i in range(1, 5) if int(text(f"qN1.txt60{i}")) % n == 0)
        options = centre(f"qN1.bt{goal_option}")
        ask(cmd="click", path=f"qN1.bt{goal_option}")
        ask(cmd="advance", seconds=5)
retmenu = centre("retmenu")
ask(cmd="click", path="retmenu")
ask(cmd="advance", seconds=3)
ask(cmd="click", path="nivel3")
ask(cmd="advance", seconds=4)
new_question = centre("qN3.trocarimg")
ask(cmd="quit")

print(f"new_exercise='{new_exercise}'")
print(f"exercises='{' '.join(map(str, exercises))}'")
print(f"goal_after={goal_after} goal_option='{options}'")
print(f"retmenu='{retmenu}' new_question='{new_question}'")
