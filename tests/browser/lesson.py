"""Class 5A's answers reported to a running platform (class_answers.py has
them): straight to the platform as an app reports them, each with its
request id, item and time, and on a shared tablet through the real app,
whose outbox keeps the answers given offline four days ago and delivers them
today, before a second pupil answers on the same tablet. Returns the truth:
every answer as it was given, with the runs it was given in."""

import os
import secrets
import time

import app_device
import class_answers as answers

# An address nothing answers at: the tablet without its network.
NO_NETWORK = "http://127.0.0.1:9/"


def wait_clear_of_midnight(margin=240):
    """The day must not change while the lesson and the checks of it run:
    within `margin` seconds of midnight, waits until it has passed."""
    now = time.time()
    next_midnight = answers.midnight(-1, now)
    if next_midnight - now < margin:
        time.sleep(next_midnight - now + 1)


def flags_text(questions):
    return ",".join("1" if q in questions else "0" for q in range(1, 31))


def report_straight(platform, truth):
    answered = {}
    last_day = {}
    for user, item, right, days_ago, hour in answers.DIRECT:
        at = answers.midnight(days_ago, truth.now) + hour * 3600
        level, number = answers.item_of(item)
        if level == 3:
            answered.setdefault(user, set()).add(number)
        # A pupil's answers of one day were one run of the app.
        first_of_run = last_day.get(user) != days_ago
        last_day[user] = days_ago
        reply = platform.script("appsinfophp.php", {
            "action": "insere", "user": user, "gr": "28", "app": "28", "freq": "1" if first_of_run else "0",
            "nc": "1" if right else "0", "nt": "1", "probl": flags_text(answered.get(user, set())),
            "token": platform.fixture["pupils"][user]["token"], "rid": secrets.token_hex(16),
            "ativ": item, "t": str(at)})
        if reply.get("erro") != "0":
            raise RuntimeError("the platform refused %s's report of %s: %s" % (user, item, reply))
        truth.add(user, item, right, at, first_of_run)


def give(run, item, right):
    level, number = answers.item_of(item)
    if level == 3:
        run.answer_question(number, right)
    else:
        run.check_exercise_one(right)


def report_on_the_tablet(platform, truth, app, folder):
    device = os.path.join(folder, "tablet")
    os.makedirs(device)
    pupils = platform.fixture["pupils"]
    days_ago = answers.TABLET_DAYS_AGO
    that_day = time.strftime("%Y-%m-%d", time.localtime(answers.midnight(days_ago, truth.now) + 12 * 3600))

    # Four days ago: Rui logs in with the box ticked, then plays offline.
    run = app_device.AppRun(app, device, platform.base, date=that_day, seed=11)
    try:
        run.start()
        run.log_in("rui.o", pupils["rui.o"]["password"], remember=True)
    finally:
        run.quit()
    run = app_device.AppRun(app, device, NO_NETWORK, date=that_day, seed=12)
    try:
        run.start()
        if run.shell()["globalCodUser"] != "rui.o":
            raise RuntimeError("the tablet did not keep Rui's login")
        for item, right in answers.RUI_ON_TABLET:
            give(run, item, right)
    finally:
        run.quit()
    kept = app_device.outbox_of(device)
    if len(kept) != len(answers.RUI_ON_TABLET):
        raise RuntimeError("the tablet kept %d reports" % len(kept))
    # What the tablet kept is what Rui did, in order, dated on that day by
    # the tablet's clock: the time each was answered.
    for i, (report, (item, right)) in enumerate(zip(kept, answers.RUI_ON_TABLET)):
        fields = report["fields"]
        said = (fields["ativ"], fields["nc"], fields["freq"])
        if said != (item, "1" if right else "0", "1" if i == 0 else "0"):
            raise RuntimeError("the tablet kept %s for Rui's answer %d, %s" % (said, i, (item, right)))
        if time.strftime("%Y-%m-%d", time.localtime(report["made"])) != that_day:
            raise RuntimeError("a report made offline is dated %s" % report["made"])
        truth.add("rui.o", item, right, report["made"], i == 0)

    # Today, online: Rui's reports go; then Sónia on the same tablet.
    run = app_device.AppRun(app, device, platform.base, seed=13)
    try:
        run.start()
        run.deliver()
        run.log_out()
        run.log_in("sonia.d", pupils["sonia.d"]["password"], remember=False)
        for i, (item, right) in enumerate(answers.SONIA_ON_TABLET):
            give(run, item, right)
            truth.add("sonia.d", item, right, int(time.time()), i == 0)
        run.deliver()
    finally:
        run.quit()


def give_the_lesson(platform, app, folder):
    wait_clear_of_midnight()
    truth = answers.Truth(int(time.time()))
    report_straight(platform, truth)
    report_on_the_tablet(platform, truth, app, folder)
    return truth
