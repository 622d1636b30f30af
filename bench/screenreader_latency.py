#!/usr/bin/python3
"""Key to the screen reader's first phrase: the quiz against a bare Qt window (a line edit and two
buttons) under the same Orca, in a Russian session, side by side in one run, at light load and
beside load (a busy process per core the run may use). For Tab, a confirm (Enter: the quiz
locks the page and moves on; the bare window moves the focus on) and the end (Enter on the last
page; the bare window opens a message box). The time is from just before the key is sent to the
time Orca's debug log gives its first phrase other than the key's own echo.

Usage: screenreader_latency.py QUIZ BARE [--rounds N]; prints rows of bench/run's table. Each round
takes the quiz from its start to its end, then the bare window as often; with no rounds, only the
calls are counted."""

import argparse
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SESSION = os.path.join(os.path.dirname(HERE), "tests", "session")


def own_session():
    """Runs itself on buses, a home folder and a Russian locale of its own, as the Orca test does."""
    if os.environ.get("QUIZ_ORCA_SESSION"):
        return
    sys.path.insert(0, SESSION)
    import screenreader_test as orca_test  # noqa: E402
    with tempfile.TemporaryDirectory(prefix="quiz-latency-") as home:
        runtime = os.path.join(home, "run")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, QUIZ_ORCA_SESSION="1",
                   XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"), LOCPATH=orca_test.russian_locale(home),
                   LANG="ru_RU.UTF-8", LC_ALL="ru_RU.UTF-8", LANGUAGE="ru")
        orca_test.quiet_speech(env["XDG_CONFIG_HOME"], os.path.join(home, "spoken.txt"))
        command = ["dbus-run-session", "--", "/usr/bin/python3", os.path.abspath(__file__)] + sys.argv[1:]
        sys.exit(subprocess.run(command, env=env, stderr=None if os.environ.get("LATENCY_DEBUG") else subprocess.DEVNULL).returncode)


if __name__ == "__main__":
    own_session()

sys.path.insert(0, SESSION)
import screenreader_test as orca_test  # noqa: E402
from realsession import Display, Quiz, wait_for  # noqa: E402

LINE = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'\s*(\{[^{}]*\})?\s*$")


def seconds_of_day(hours, minutes, seconds):
    return int(hours) * 3600 + int(minutes) * 60 + float(seconds)


def now():
    t = datetime.datetime.now()
    return t.hour * 3600 + t.minute * 60 + t.second + t.microsecond / 1e6


class Listener:
    """Orca's phrases with their times, as its log gives them."""

    def __init__(self, orca):
        self.orca = orca
        self.position = 0

    def phrases(self):
        with open(self.orca.log, errors="replace") as f:
            f.seek(self.position)
            data = f.read()
            end = data.rfind("\n") + 1
            self.position += len(data[:end].encode("utf-8", errors="replace"))
        found = []
        for line in data[:end].splitlines():
            match = LINE.match(line)
            if match:
                found.append((seconds_of_day(*match.groups()[:3]), match.group(4)))
        return found

    def settle(self, quiet=0.5, longest=10.0):
        """Waits until Orca has said nothing for `quiet` seconds."""
        end = time.monotonic() + longest
        last = time.monotonic()
        while time.monotonic() < end and time.monotonic() - last < quiet:
            if self.phrases():
                last = time.monotonic()
            time.sleep(0.02)


def measure(display, listener, key, last=None, spans=None):
    """Milliseconds from the key to Orca's first phrase about what the key did, or None. Where the
    key makes Orca say more than one thing, `last` starts the last of them, which is waited for
    so that nothing of this key is taken for the next one's. With `spans`, the key's time since
    the epoch and the milliseconds are added to it."""
    listener.settle()
    sent = now()
    epoch = time.time()
    display.key(key)
    first = None
    end = time.monotonic() + 15
    while time.monotonic() < end:
        for at, text in listener.phrases():
            if first is None and at >= sent and text.strip().rstrip(".").lower() not in orca_test.KEY_ECHO:
                first = (at - sent) * 1000
                if os.environ.get("LATENCY_DEBUG"):
                    print(f"{key}: {first:.0f} ms {text}", file=sys.stderr)
            if first is not None and (last is None or text.startswith(last)):
                if spans is not None:
                    spans.append((epoch, first))
                return first
        time.sleep(0.002)
    return None


def quiz_round(display, listener, program, samples, spans=None):
    quiz = Quiz(display, program, force_accessibility=False)
    spans = spans or {action: None for action in samples}
    try:
        listener.settle(quiet=1.0)
        for _ in range(3):  # the tab row, page 1's picture, its confirm button, its options
            samples["Tab"].append(measure(display, listener, "Tab", spans=spans["Tab"]))
        display.key("Down")
        # A confirm is said first, then the next page's name as the focus goes on to it.
        samples["confirm"].append(measure(display, listener, "Return", last="Страница 2", spans=spans["confirm"]))
        for page in range(2, 10):
            samples["Tab"].append(measure(display, listener, "Tab", spans=spans["Tab"]))
            samples["confirm"].append(measure(display, listener, "Return", last=f"Страница {page + 1}",
                                              spans=spans["confirm"]))
        samples["Tab"].append(measure(display, listener, "Tab", spans=spans["Tab"]))
        samples["the end"].append(measure(display, listener, "Return", spans=spans["the end"]))
        listener.settle()
        display.key("Return")
    finally:
        quiz.close()


def bare_round(display, listener, program, samples, spans=None):
    process = subprocess.Popen([program], env=dict(display.env, QT_QPA_PLATFORM="xcb",
                                                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                               stderr=subprocess.DEVNULL)
    try:
        window = wait_for(lambda: display.window_ids("^Окно для сравнения$"), 30)
        display.run("xdotool", "windowactivate", "--sync", str(window[0]))
        listener.settle(quiet=1.0)
        spans = spans or {action: None for action in samples}
        for _ in range(9):  # the line edit to the first button, which moves the focus back
            samples["Tab"].append(measure(display, listener, "Tab", spans=spans["Tab"]))
            samples["confirm"].append(measure(display, listener, "Return", spans=spans["confirm"]))
        display.key("Tab")
        samples["Tab"].append(measure(display, listener, "Tab", spans=spans["Tab"]))
        samples["the end"].append(measure(display, listener, "Return", spans=spans["the end"]))
        listener.settle()
        display.key("Return")
    finally:
        process.terminate()
        process.wait(10)


def calls_until_heard(display, listener, program, round_of):
    """Per action, the D-Bus calls Orca makes to the program between each key and Orca's first
    phrase about it, in one untimed round watched by dbus-monitor on the accessibility bus."""
    address = subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                              "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"],
                             stdout=subprocess.PIPE, text=True, check=True).stdout
    address = re.search(r"'(.*)'", address).group(1)
    spans = {"Tab": [], "confirm": [], "the end": []}
    with tempfile.TemporaryFile("w+") as log:
        monitor = subprocess.Popen(["dbus-monitor", "--address", address, "--profile", "type='method_call'"],
                                   stdout=log, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        try:
            round_of(display, listener, program, {action: [] for action in spans}, spans)
        finally:
            monitor.terminate()
            monitor.wait(10)
        log.seek(0)
        calls = []
        for line in log:
            # type, time, serial, sender, destination, path, interface, member
            fields = line.rstrip("\n").split("\t")
            if len(fields) >= 8 and fields[0] == "mc" and fields[4].startswith(":") \
                    and fields[6] != "org.a11y.atspi.DeviceEventListener":
                calls.append(float(fields[1]))
    return {action: [sum(1 for t in calls if sent <= t < sent + heard / 1000) for sent, heard in found]
            for action, found in spans.items()}


def median(values):
    values = sorted(values)
    return values[len(values) // 2] if values else float("nan")


def p90(values):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * 0.9))] if values else float("nan")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("quiz")
    parser.add_argument("bare")
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    display = Display()
    orca = orca_test.Orca(display)
    listener = Listener(orca)
    loads = [("light load", None)]
    if shutil.which("stress-ng") and not os.environ.get("LATENCY_DEBUG"):
        cores = sorted(os.sched_getaffinity(0))
        loads.append(("beside load", ["stress-ng", "--cpu", str(len(cores)), "--taskset",
                                      ",".join(map(str, cores)), "--quiet"]))
    rows = []
    try:
        if shutil.which("dbus-monitor") and shutil.which("gdbus"):
            ours = calls_until_heard(display, listener, args.quiz, quiz_round)
            base = calls_until_heard(display, listener, args.bare, bare_round)
            for action in ("Tab", "confirm", "the end"):
                rows.append(f"| D-Bus calls from Orca to the program between the key and its first phrase, {action}, "
                            f"against a bare Qt window (median of {len(ours[action])} and {len(base[action])}, "
                            f"one untimed round each; range in brackets) "
                            f"| {median(ours[action]):.0f} ({min(ours[action], default=0)}-{max(ours[action], default=0)}) "
                            f"| {median(base[action]):.0f} ({min(base[action], default=0)}-{max(base[action], default=0)}) "
                            f"| {median(ours[action]) / median(base[action]):.2f}x | none set | - |")
        for load, command in loads if args.rounds else []:
            stress = subprocess.Popen(command, stdout=subprocess.DEVNULL) if command else None
            try:
                quiz = {"Tab": [], "confirm": [], "the end": []}
                bare = {"Tab": [], "confirm": [], "the end": []}
                for _ in range(args.rounds):
                    quiz_round(display, listener, args.quiz, quiz)
                    bare_round(display, listener, args.bare, bare)
            finally:
                if stress:
                    stress.terminate()
                    stress.wait(10)
            for action in ("Tab", "confirm", "the end"):
                ours = [v for v in quiz[action] if v is not None]
                base = [v for v in bare[action] if v is not None]
                missed = len(quiz[action]) - len(ours) + len(bare[action]) - len(base)
                ratio = median(ours) / median(base)
                rows.append(f"| key to Orca's first phrase, {action}, {load}, against a bare Qt window "
                            f"(median of {len(ours)} and {len(base)}; p90 in brackets"
                            + (f"; {missed} not heard" if missed else "") + ") "
                            f"| {median(ours):.0f} ms ({p90(ours):.0f}) | {median(base):.0f} ms ({p90(base):.0f}) "
                            f"| {ratio:.2f}x | <= 1.2x | {'pass' if ratio <= 1.2 and not missed else 'FAIL'} |")
    finally:
        orca.close()
        display.close()
    print("\n".join(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
