"""What class 5A of the browser tests answered, as the test knows it, and every
figure the teachers' pages must show of it, worked out here from those
answers alone (never read back from the service).

The answers come three ways: reported straight to the platform as an app
does (the item, the verdict, when it was answered), some of them days after
they were given; through the real app on a shared tablet that was offline
four days ago, whose outbox delivers them today; and, from the seed, one
report of a client that named no item (Bruno's). Dates are on the local
calendar, as the service's; weeks run from Monday to Sunday."""

import collections
import time

DAY = 24 * 3600
CLASS = ["ines.c", "rui.o", "bruno.b", "alvaro.m", "ze.fonseca", "sonia.d"]
CLASS_NUMBERS = {"rui.o": 1, "bruno.b": 2, "ines.c": 3, "sonia.d": 4, "ze.fonseca": 5, "alvaro.m": 0}

# Straight to the platform: (pupil, item, right, days ago, hour). Each
# pupil's in the order they arrive; Zé's were given offline days before and
# arrive today, Inês's two answers to question 2 are a wrong first try
# and a right second one.
DIRECT = [
    ("ines.c", "n1-8", False, 70, 10),
    ("ines.c", "n1-8", True, 50, 10),
    ("ines.c", "n1-7", False, 30, 14),
    ("ines.c", "n3-3", False, 15, 11),
    ("ines.c", "n3-20", False, 3, 16),
    ("ines.c", "n3-7", False, 2, 9),
    ("ines.c", "n3-4", True, 2, 9),
    ("ines.c", "n1-4", True, 2, 10),
    ("ines.c", "n3-1", True, 1, 10),
    ("ines.c", "n3-2", False, 1, 10),
    ("ines.c", "n1-4", True, 1, 11),
    ("ines.c", "n1-4", False, 1, 11),
    ("ines.c", "n3-2", True, 0, 0),
    ("ze.fonseca", "n3-1", True, 12, 15),
    ("ze.fonseca", "n3-12", True, 12, 15),
    ("ze.fonseca", "n3-2", False, 9, 15),
    ("ze.fonseca", "n3-7", False, 9, 15),
    ("ze.fonseca", "n3-21", False, 9, 16),
    ("ze.fonseca", "n1-11", True, 9, 16),
]

# On the shared tablet: Rui, remembered, offline four days ago; then today,
# online, after his reports have gone, Sónia on the same tablet.
TABLET_DAYS_AGO = 4
RUI_ON_TABLET = [("n3-2", True), ("n3-7", False), ("n3-11", False), ("n1-1", False), ("n1-1", True)]
SONIA_ON_TABLET = [("n3-2", False), ("n3-5", True), ("n1-1", False)]

# Bruno's report from a client that named no item (the seed's): one right
# answer, ten days ago, flagging question 1; Inês's counters of another app.
BRUNO = {"right": 1, "answers": 1, "runs": 1, "flags": {1}, "arrived": 10}
INES_OTHER_APP = {"right": 2, "answers": 4, "runs": 1}

Answer = collections.namedtuple("Answer", "user item right at")


def midnight(days_ago, now=None):
    """Local midnight of the day `days_ago` days before today."""
    local = time.localtime(now if now is not None else time.time())
    return int(time.mktime((local.tm_year, local.tm_mon, local.tm_mday - days_ago, 0, 0, 0, 0, 0, -1)))


def day(t):
    return time.strftime("%d/%m/%Y", time.localtime(t))


def day_and_month(t):
    return time.strftime("%d/%m", time.localtime(t))


def iso_day(t):
    return time.strftime("%Y-%m-%d", time.localtime(t))


def share(right, answers):
    """As a page shows it (the page joins number and sign with a no-break
    space, which a browser's text gives as a space)."""
    return "—" if answers == 0 else "%d %%" % ((200 * right + answers) // (2 * answers))


def item_of(code):
    level, number = code[1:].split("-")
    return int(level), int(number)


class Truth:
    """Every answer of class 5A, with the runs they were given in."""

    def __init__(self, now):
        self.now = now
        self.answers = []
        self.runs = collections.Counter()

    def add(self, user, item, right, at, first_of_run):
        self.answers.append(Answer(user, item, right, at))
        if first_of_run:
            self.runs[user] += 1

    def of(self, user):
        return [a for a in self.answers if a.user == user]

    # A pupil ---------------------------------------------------------

    def counters(self, user):
        """Right answers, answers and runs over every app, as the pupils' table shows them."""
        answers = self.of(user)
        right, total, runs = sum(a.right for a in answers), len(answers), self.runs[user]
        if user == "bruno.b":
            right, total, runs = right + BRUNO["right"], total + BRUNO["answers"], runs + BRUNO["runs"]
        if user == "ines.c":
            right += INES_OTHER_APP["right"]
            total += INES_OTHER_APP["answers"]
            runs += INES_OTHER_APP["runs"]
        return right, total, runs

    def last_answer(self, user):
        """When the pupil last answered; for Bruno, whose client named no
        item, when his report arrived."""
        answers = self.of(user)
        if answers:
            return max(a.at for a in answers)
        if user == "bruno.b":
            return self.now - BRUNO["arrived"] * DAY
        return None

    def first_tries(self, user):
        """Question number -> "certa", "errada" or "sem-registo"; missing: not tried."""
        states = {}
        for answer in sorted(self.of(user), key=lambda a: a.at):
            level, number = item_of(answer.item)
            if level == 3 and number not in states:
                states[number] = "certa" if answer.right else "errada"
        if user == "bruno.b":
            for number in BRUNO["flags"]:
                states.setdefault(number, "sem-registo")
        return states

    def types(self, users):
        """Exercise type -> (answers, right) of level 1."""
        tallies = {t: [0, 0] for t in range(1, 12)}
        for answer in self.answers:
            level, number = item_of(answer.item)
            if answer.user in users and level == 1:
                tallies[number][0] += 1
                tallies[number][1] += answer.right
        return tallies

    def days(self, user, weeks):
        """(Monday's midnight of each day's week, day's midnight, answers) for
        every day of the last `weeks` weeks up to today."""
        today = midnight(0, self.now)
        since_monday = time.localtime(self.now).tm_wday
        first = midnight(since_monday + 7 * (weeks - 1), self.now)
        out = []
        for i in range(7 * weeks):
            start = midnight(since_monday + 7 * (weeks - 1) - i, self.now)
            if start > today:
                break
            end = midnight(since_monday + 7 * (weeks - 1) - i - 1, self.now)
            out.append((start, sum(1 for a in self.of(user) if start <= a.at < end)))
        return first, out

    # The class ---------------------------------------------------------

    def question_counts(self):
        """Question -> {"certa": n, "errada": n, "por-tentar": n, "sem-registo": n}."""
        counts = {q: collections.Counter() for q in range(1, 31)}
        for user in CLASS:
            states = self.first_tries(user)
            for q in range(1, 31):
                counts[q][states.get(q, "por-tentar")] += 1
        return counts

    def most_missed(self, most=5):
        counts = self.question_counts()
        missed = [q for q in range(1, 31) if counts[q]["errada"] > 0]
        return sorted(missed, key=lambda q: (-counts[q]["errada"], q))[:most]

    def weeks(self, count=8):
        """(Monday's midnight, answers) of the last `count` weeks, oldest first."""
        since_monday = time.localtime(self.now).tm_wday
        out = []
        for i in range(count):
            back = since_monday + 7 * (count - 1 - i)
            start, end = midnight(back, self.now), midnight(back - 7, self.now)
            out.append((start, sum(1 for a in self.answers if start <= a.at < end)))
        return out

    def quiet(self):
        """The pupils with no answer in the last 7 days, in the class's order."""
        since = midnight(6, self.now)
        quiet = [u for u in CLASS if self.last_answer(u) is None or self.last_answer(u) < since]
        return sorted(quiet, key=lambda u: (CLASS_NUMBERS[u] == 0, CLASS_NUMBERS[u]))

    def active(self):
        return len(CLASS) - len(self.quiet())
