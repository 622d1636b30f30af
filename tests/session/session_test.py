#!/usr/bin/python3
"""The quiz as a pupil meets it: the real program in an X session with a window manager, driven
by mouse clicks and typing, read back through its accessibility tree and the screen's pixels.

Usage: session_test.py PROGRAM focus|screen|pupil|frames|attempts [--attempts N] [--load N]
It runs itself on a session bus and an accessibility bus of its own."""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def on_own_buses():
    """Re-runs this script under a session bus of its own, with a runtime folder of its own: the
    accessibility bus puts its socket there, and without one every session of the user shares a
    single path, so one session ending takes the others' accessibility bus with it."""
    if not shutil.which("dbus-run-session"):
        print("SKIP: needs dbus-run-session")
        sys.exit(77)
    runtime = os.environ.get("XDG_RUNTIME_DIR")
    if runtime and os.environ.get("QUIZ_SESSION_BUSES") == runtime:
        return
    with tempfile.TemporaryDirectory(prefix="quiz-session-") as runtime:
        os.chmod(runtime, 0o700)
        # Settings of its own too: the user's desktop may have assistive technology turned on,
        # which changes what the program does for a pupil with a screen reader.
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, QUIZ_SESSION_BUSES=runtime,
                   XDG_CONFIG_HOME=os.path.join(runtime, "config"))
        command = ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:]
        code = subprocess.run(command, env=env).returncode
        end_session_leftovers(runtime)
        sys.exit(code)


def end_session_leftovers(runtime):
    """Ends what the session's bus started on its own and left running (KWin's kglobalaccel5, for
    one): such a process holds the test's output open, and ctest would wait for it until the test
    timed out. Only processes of this session, which carry its folder in their environment."""
    mark = f"QUIZ_SESSION_BUSES={runtime}".encode()
    left = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as environ:
                if mark in environ.read().split(b"\0") and int(pid) != os.getpid():
                    left.append(int(pid))
        except OSError:
            continue
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for pid in left:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and any(os.path.exists(f"/proc/{pid}") for pid in left):
            time.sleep(0.05)


if __name__ == "__main__":
    on_own_buses()  # before the accessibility client binds to a bus

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from answerkey import Key  # noqa: E402
from realsession import WINDOW_MANAGERS, Display, Quiz, has_state, need, pyatspi, wait_for  # noqa: E402

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition



class Lost(Exception):
    """An input whose effect never came."""


def expect(find, what, seconds=15.0):
    if not wait_for(find, seconds):
        raise Lost(what)


def bring_to_front(quiz, page):
    if quiz.front() != page:
        quiz.display.click_node(quiz.tabs[page - 1])
        expect(lambda: quiz.front() == page, f"the click on tab {page} brings page {page} to the front")


def confirm_by_mouse(quiz, page):
    quiz.display.click_node(quiz.confirm[page - 1])
    expect(lambda: not has_state(quiz.pages[page - 1], pyatspi.STATE_SENSITIVE),
           f"the click on page {page}'s confirm button locks the page")


def focus_by_tab(quiz, node, what):
    """Presses Tab until `node` has the focus, as a pupil without a mouse would."""
    for _ in range(30):
        before = quiz.focused()
        if before == node:
            return
        quiz.display.key("Tab")
        wait_for(lambda: quiz.focused() != before, 3)
    raise Lost(f"Tab never reaches {what}")


def answer(quiz, page, keyboard, type_delay):
    """Answers one page right, by mouse or by keyboard (an option can only be chosen by mouse
    or by the arrow keys from a chosen one, so options are clicked either way)."""
    d = quiz.display
    kind = quiz.key.kind(page)
    if kind == "choice":
        option = quiz.options[page][quiz.key.right_option(page)[0]]
        d.click_node(option)
        expect(lambda: has_state(option, pyatspi.STATE_CHECKED), f"the click on option {option.name!r} chooses it")
    elif kind == "text":
        entry, right = quiz.entries[page], quiz.key.right_text(page)
        if keyboard:
            focus_by_tab(quiz, entry, f"page {page}'s entry box")
        else:
            d.click_node(entry)
            expect(lambda: has_state(entry, pyatspi.STATE_FOCUSED), f"the click on page {page}'s entry box focuses it")
        d.type(right, type_delay)
        expect(lambda: quiz.text(page) == right,
               f"page {page}'s entry box reads {right!r} (it reads {quiz.text(page)!r})", 15)
    else:
        for box in quiz.key.boxes(page, +1):
            node = quiz.ticks[box]
            if keyboard:
                focus_by_tab(quiz, node, f"CheckBox{box}")
                d.key("space")
            else:
                d.click_node(node)
            expect(lambda: has_state(node, pyatspi.STATE_CHECKED), f"CheckBox{box} is ticked")


def play(quiz, keyboard, type_delay, confirmed=None):
    """Answers every page right and confirms it, by mouse or by keyboard, up to the end message.
    `confirmed(page, focus_before)`, if given, is called after each confirm but the last."""
    display = quiz.display
    for page in quiz.key.pages:
        if not has_state(quiz.pages[page - 1], pyatspi.STATE_SENSITIVE):
            continue  # confirmed already
        bring_to_front(quiz, page)
        answer(quiz, page, keyboard, type_delay)
        before = quiz.focused()
        if keyboard:
            display.key("Return")
            expect(lambda: not has_state(quiz.pages[page - 1], pyatspi.STATE_SENSITIVE),
                   f"Enter confirms page {page}")
        else:
            confirm_by_mouse(quiz, page)
        if page < quiz.key.page_count:
            expect(lambda: quiz.front() == page + 1, f"page {page + 1} comes to the front")
            if confirmed:
                confirmed(page, before)
    dialog = wait_for(quiz.dialog, 15)
    if not dialog:
        raise Lost("the end message opens")
    return dialog


def full_marks_attempt(display, program, keyboard, type_delay):
    quiz = Quiz(display, program)
    try:
        play(quiz, keyboard, type_delay)
        verdict = quiz.verdict()
        display.key("Return")
        expect(lambda: quiz.dialog() is None, "Enter closes the end message")
        return verdict
    finally:
        errors = quiz.close()
        if errors.strip():
            print("program's own messages:\n" + errors)


class Load:
    """Busy processes on every core, as on a machine shared with other work."""

    def __init__(self, workers):
        self.processes = []
        self.workers = range(workers)
        if workers:
            stress = ["stress-ng", "--cpu", str(workers), "--timeout", "900s", "--quiet"]
            if subprocess.run(["which", "stress-ng"], stdout=subprocess.DEVNULL).returncode == 0:
                self.processes = [subprocess.Popen(stress)]
            else:
                self.processes = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
                                  for _ in range(workers)]

    def close(self):
        for p in self.processes:
            p.terminate()
            p.wait()


def one_attempt(display, program, keyboard, type_delay):
    try:
        verdict = full_marks_attempt(display, program, keyboard, type_delay)
    except Lost as lost:
        verdict = f"lost input: {lost}"
    print("VERDICT " + verdict, flush=True)


def attempts(display, program, count, load, type_delay):
    """Each attempt is a fresh program on a bus of its own, as when a pupil starts the quiz anew:
    a program gone from a loaded accessibility bus can keep the next one from registering."""
    full_marks = Key(program).full_marks_verdict
    results = []
    for n in range(count):
        # mouse and keyboard, each with and without load: loaded mouse, keyboard, loaded keyboard, mouse
        keyboard = n % 4 in (1, 2)
        loaded = load and n % 2 == 0 if count > 1 else bool(load)
        busy = Load(load * len(os.sched_getaffinity(0)) if loaded else 0)
        started = time.monotonic()
        command = [sys.executable, os.path.abspath(__file__), program, "attempt",
                   "--display", display.name, "--type-delay", str(type_delay)] + (["--keyboard"] if keyboard else [])
        env = {k: v for k, v in os.environ.items() if k != "QUIZ_SESSION_BUSES"}
        try:
            run = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=240)
            lines = [line for line in run.stdout.splitlines() if line.startswith("VERDICT ")]
            verdict = lines[-1][len("VERDICT "):] if lines else "no verdict:\n" + run.stdout[-2000:]
        except subprocess.TimeoutExpired:
            verdict = "the attempt took over 240 s"
        finally:
            busy.close()
        how = ("keyboard" if keyboard else "mouse") + (f", {len(busy.workers)} busy processes" if loaded else "")
        results.append(verdict)
        check(verdict == full_marks,
              f"attempt {n + 1} ({how}, {time.monotonic() - started:.1f} s) ends {verdict!r}")
    print(f"{results.count(full_marks)} of {count} full-marks attempts ended {full_marks!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("scenario", choices=["focus", "screen", "pupil", "frames", "attempts", "attempt", "desktop", "wayland"])
    parser.add_argument("--wm", default="openbox", help="for the desktop cases: the window manager, or for "
                        "the Wayland cases the compositor (gnome-shell, kwin)")
    parser.add_argument("--shots", help="for the desktop cases: a folder for screenshots of the window and the end message")
    parser.add_argument("--display", help="for one attempt: the display the parent set up")
    parser.add_argument("--keyboard", action="store_true", help="for one attempt: by keyboard")
    parser.add_argument("--attempts", type=int, default=10)
    parser.add_argument("--load", type=int, default=0,
                        help="busy processes per core this test may use, during every other attempt")
    parser.add_argument("--type-delay", type=int, default=40, help="milliseconds between typed keys")
    args = parser.parse_args()
    need("Xvfb", "xdotool", "setxkbmap", "xprop", "xwininfo", "import")
    play_desktop = (lambda quiz, keyboard, confirmed: play(quiz, keyboard, args.type_delay, confirmed))
    if args.scenario == "wayland":
        import desktop_cases
        import pupil_cases
        import wayland_cases
        need("xev", "stdbuf", "gnome-shell" if args.wm == "gnome-shell" else "kwin_wayland")
        try:
            wayland_cases.run(args.program, check, args.wm, play_desktop,
                              lambda quiz, check, wm: pupil_cases.check_end_frame(quiz, check, wm, args.wm in desktop_cases.KEEP_MINIMISE),
                              args.shots)
        except Lost as lost:
            check(False, f"lost input: {lost}")
        except wayland_cases.Unavailable as reason:
            print(f"SKIP: {args.wm} cannot run headless here: {reason}")
            return 77
        return report()
    need(WINDOW_MANAGERS[args.wm][0] if args.scenario == "desktop" else "openbox")
    if args.scenario == "frames":
        need("icewm")
        import pupil_cases
        try:
            pupil_cases.run_frames(args.program, check)
        except Lost as lost:
            check(False, f"lost input: {lost}")
        return report()

    if args.scenario == "desktop":
        need("xev", "stdbuf")
    display = Display(existing=args.display, wm=args.wm)
    try:
        if args.scenario == "attempt":
            one_attempt(display, args.program, args.keyboard, args.type_delay)
        elif args.scenario == "attempts":
            attempts(display, args.program, args.attempts, args.load, args.type_delay)
        elif args.scenario == "desktop":
            import desktop_cases
            import pupil_cases
            desktop_cases.run(display, args.program, check, args.wm, play_desktop,
                              lambda quiz, check, wm: pupil_cases.check_end_frame(quiz, check, wm, wm in desktop_cases.KEEP_MINIMISE),
                              args.shots)
        elif args.scenario == "focus":
            import focus_cases
            focus_cases.run(display, args.program, check)
        elif args.scenario == "pupil":
            import pupil_cases
            pupil_cases.run(display, args.program, check)
        else:
            import screen_cases
            screen_cases.run(display, args.program, check)
    except Lost as lost:
        check(False, f"lost input: {lost}")
    finally:
        display.close()
    return report()


def report():
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
