"""A device with the app on it, for the browser tests: runs of the real app in
its automation mode (docs/automation.md), each pointed at a platform address
and keeping its login store and outbox in the device's own folder, so that
what one run leaves (a remembered login, reports not yet sent) the next run
finds. A run may have its device's clock on another day (--date), as a
tablet used offline on an earlier day has. The pupil plays as a pupil does:
the login panel, level 3's questions ticked or left empty, level 1's first
exercise checked."""

import json
import os
import subprocess

# What the answers of level 3 that the tests give need of the answer key
# (level3/answer_key.cpp): the validate button of each question used, and
# for those answered by ticking, the right option.
QUESTIONS = {
    2: ("validar0", 2),
    5: ("validar05", 2),
    7: ("validar07", None),
    11: ("validar011a", 2),
    12: ("validar012", 4),
    23: ("validar023", 1),
}


def right_position(left, right):
    """The relation of exercise 1 that is right for a row (level1/exercise01.cpp):
    2 when the left number is divisible by the right one, 1 when it divides it."""
    if right != 0 and left % right == 0:
        return 2
    if left != 0 and right % left == 0:
        return 1
    return -1


class AppRun:
    """One run of the app, started here; quit() ends it."""

    def __init__(self, app, device, url, date=None, seed=3):
        arguments = [app, "--automation", "--seed", str(seed), "--platform-url", url, "--store-dir", device,
                     "--http-timeout", "2"]
        if date:
            arguments += ["--date", date]
        self.process = subprocess.Popen(arguments, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        self.place = "menu"

    def send(self, command):
        self.process.stdin.write(json.dumps(command) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the app ended at %s" % command)
        answer = json.loads(line)
        if not answer.get("ok"):
            raise RuntimeError("%s -> %s" % (command, answer))
        return answer

    def advance(self, seconds):
        return self.send({"cmd": "advance", "seconds": seconds})

    def click(self, path):
        return self.send({"cmd": "click", "path": path})

    def type(self, path, text):
        self.click(path)
        self.send({"cmd": "type", "text": text})

    def shell(self):
        return self.send({"cmd": "shell"})

    def pending(self):
        return self.send({"cmd": "outbox"})["pending"]

    def quit(self):
        if self.process.poll() is None:
            try:
                self.send({"cmd": "quit"})
            except (RuntimeError, BrokenPipeError):
                pass
        try:
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()

    # What a pupil does --------------------------------------------------

    def start(self):
        """The start: the spinner, the menu, a remembered login's answer."""
        self.advance(0)
        self.advance(10)

    def log_in(self, user, password, remember):
        self.click("subBT.loginButton")
        self.advance(1.5)
        self.type("autenticacao.userVelkar", user)
        self.type("autenticacao.passwordVelkar", password)
        if remember:
            self.send({"cmd": "press", "path": "autenticacao.assinalaLoginBT"})
        self.click("autenticacao.loginEntrar")
        self.advance(0)  # the login's reply, and the fetch it sends
        self.advance(0)
        if self.shell()["globalCodUser"] != user:
            raise RuntimeError("%s could not log in" % user)

    def log_out(self):
        self.go_to("menu")
        self.click("subBT.logout")
        self.advance(1)

    def go_to(self, place):
        if place == self.place:
            return
        if self.place != "menu":
            self.click("retmenu")
            self.advance(2)
        if place != "menu":
            self.click({"level1": "nivel1", "level3": "nivel3"}[place])
            self.advance(3)
        self.place = place

    def answer_question(self, number, right):
        """The first answer to level 3's question: the right option ticked,
        or a wrong one, or for a typed question its box left empty (wrong)."""
        self.go_to("level3")
        button, option = QUESTIONS[number]
        self.send({"cmd": "choose", "path": "qN3.selQ", "index": number - 1})
        if option is not None:
            self.click("qN3.assinalaBT%d" % (option if right else (1 if option != 1 else 2)))
        elif right:
            raise ValueError("question %d is answered by typing" % number)
        self.click("qN3." + button)
        self.advance(1)

    def check_exercise_one(self, right):
        """A fresh exercise 1 of level 1, checked with every relation right,
        or as drawn (wrong)."""
        self.go_to("level1")
        while True:
            self.click("qN1.trocarimg")
            if self.send({"cmd": "get", "path": "qN1"})["frame"] == 1:
                break
        if right:
            for row in range(1, 7):
                left = int(self.send({"cmd": "get", "path": "qN1.n%d" % (2 * row - 1)})["text"])
                right_number = int(self.send({"cmd": "get", "path": "qN1.n%d" % (2 * row)})["text"])
                self.send({"cmd": "choose", "path": "qN1.cmb%d" % row, "index": right_position(left, right_number)})
        self.click("qN1.btver")
        self.advance(1)

    def deliver(self):
        """Waits on the app's clock until its outbox is empty."""
        for _ in range(40):
            if self.pending() == 0:
                return
            self.advance(30)
        raise RuntimeError("the outbox kept %d reports" % self.pending())


def outbox_of(device):
    """The reports a device keeps, as its outbox's document holds them."""
    with open(os.path.join(device, "fatorlab0001-outbox.json")) as document:
        return json.load(document)["pending"]
