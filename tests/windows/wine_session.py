#!/usr/bin/env python3
"""The Windows build's real window under Wine, on a virtual screen of its own (Xvfb -noreset, openbox),
beside the Linux build's on the same screen. Wine gives no accessibility tree to read, so the Linux
build, read through AT-SPI, shows where each control is and which keys reach it; the same clicks and
keys are then given to the Windows build, and the screens are compared:
- each page as Ctrl+Tab brings it to the front from the tab row, and the end screen;
- a whole attempt by mouse and keyboard (options clicked, texts typed, tick boxes reached by Tab
  and ticked by Space, pages confirmed by Enter or by a click), which on Linux scores full marks,
  and ten Enters from the start, which score nothing;
- the end message's frame (a fixed dialog frame: Wine asks the window manager for no resizing).
Usage: wine_session.py WINDOWS_EXE LINUX_EXE WORK_DIR"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "session"))
from realsession import Display, Quiz, centre, has_state, need, pump, pyatspi, wait_for  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TITLE = "^Тестирование №1$"
failures = []


def check(condition, what):
    print(("ok: " if condition else "FAIL: ") + what, flush=True)
    if not condition:
        failures.append(what)


def client_box(display, window):
    x, y, w, h, _ = display.geometry(window)
    return x, y, w, h


def save(picture, box, path):
    """The part of the screen in box, written as PPM."""
    x, y, w, h = box
    rows = [picture.pixels[((y + r) * picture.width + x) * 3:((y + r) * picture.width + x + w) * 3] for r in range(h)]
    with open(path, "wb") as out:
        out.write(b"P6\n%d %d\n255\n" % (w, h) + b"".join(rows))
    return w, h, b"".join(rows)


def region(image, x, y, w, h):
    width, _, pixels = image
    return b"".join(pixels[((y + r) * width + x) * 3:((y + r) * width + x + w) * 3] for r in range(h))


def differences(linux, windows, offset=(0, 0)):
    """Pixels of the Linux build's client area that differ in the Windows build's at the offset."""
    w, h, pa = linux
    pb = region(windows, offset[0], offset[1], w, h)
    return sum(1 for i in range(0, len(pa), 3) if pa[i:i + 3] != pb[i:i + 3])


def alignment(linux, windows):
    """Where the Linux build's client area lies in the Windows build's X window, which under Wine
    also holds the window's Windows border: the offset at which the two agree best."""
    w, h, _ = linux
    sample = (0, 0, w, min(h, 120))
    best = None
    for dy in range(0, windows[1] - h + 1):
        for dx in range(0, windows[0] - w + 1):
            a = region(linux, *sample)
            b = region(windows, dx, dy, sample[2], sample[3])
            count = sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
            if best is None or count < best[0]:
                best = (count, (dx, dy))
    return best[1]


class Script:
    """What the pupil does, as positions in the window's client area and keys: done at once on the
    display it records on (the Linux build), kept to be played again on another (the Windows build)."""

    def __init__(self, display, origin):
        self.display, self.origin, self.steps = display, origin, []

    def _do(self, display, origin, kind, what):
        if kind == "click":
            display.click(origin[0] + what[0], origin[1] + what[1])
        elif kind == "key":
            display.key(*what)
        else:
            display.type(what, 60)
        time.sleep(0.2)

    def __call__(self, kind, what):
        self.steps.append((kind, what))
        self._do(self.display, self.origin, kind, what)

    def play(self, display, origin):
        for kind, what in self.steps:
            self._do(display, origin, kind, what)


def learn(display, linux):
    """The full-marks attempt by mouse and keyboard, done on the Linux build and read back through
    its accessibility tree; returns it as a script, with the end screen it left."""
    quiz = Quiz(display, linux)
    x, y, _, _ = client_box(display, quiz.window)
    at = lambda node: (centre(node)[0] - x, centre(node)[1] - y)  # noqa: E731
    do = Script(display, (x, y))
    key = quiz.key
    for page in key.pages:
        kind = key.kind(page)
        if kind == "choice":
            do("click", at(quiz.options[page][key.right_option(page)[0]]))
        elif kind == "text":
            do("click", at(quiz.entries[page]))
            do("type", key.right_text(page))
        else:
            # Tick boxes by the keyboard alone: as many Tabs as reach each, then Space.
            for box in key.boxes(page, +1):
                node = quiz.ticks[box]
                presses = 0
                while not has_state(node, pyatspi.STATE_FOCUSED) and presses < 40:
                    before = quiz.focused()
                    do("key", ("Tab",))
                    wait_for(lambda: quiz.focused() != before, 3)
                    presses += 1
                do("key", ("space",))
                check(bool(wait_for(lambda: has_state(node, pyatspi.STATE_CHECKED), 5)),
                      f"Linux: CheckBox{box} ticked after {presses} Tabs")
        # Confirmed by Enter on even pages, by a click on the button on odd ones.
        if page % 2 == 0:
            do("key", ("Return",))
        else:
            do("click", at(quiz.confirm[page - 1]))
        wait_for(lambda: not has_state(quiz.pages[page - 1], pyatspi.STATE_SENSITIVE), 10)
    check(bool(wait_for(quiz.dialog, 15)), "Linux: the end message is up after page 10")
    verdict = quiz.verdict()
    check(verdict == key.full_marks_verdict,
          f"Linux: the attempt by mouse and keyboard scores {verdict!r} (full marks: {key.full_marks_verdict!r})")
    return quiz, do


class WineQuiz:
    """The Windows build under Wine on the display, found by its window's title."""

    def __init__(self, display, program):
        self.display = display
        env = dict(display.env)
        env.pop("QT_QPA_PLATFORM", None)
        self.process = subprocess.Popen([os.path.join(HERE, "wine-run.sh"), program], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        ids = wait_for(lambda: display.window_ids(TITLE), 90, 0.25)
        if not ids:
            raise RuntimeError("the Windows build's window never came up under Wine")
        self.window = ids[0]
        time.sleep(2)  # Wine maps, then frames and activates
        display.run("xdotool", "windowactivate", "--sync", str(self.window))
        time.sleep(0.5)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        # What Wine still runs in the prefix of this session goes with its server, started here.
        prefix = os.path.join(HERE, os.pardir, os.pardir, "build", "windows", "wine")
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=dict(os.environ, WINEPREFIX=os.path.abspath(prefix)),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        wait_for(lambda: not self.display.window_ids(TITLE), 20, 0.25)


def verdict_colour(image, offset=(0, 0)):
    """The colour of the verdict's text in the bottom panel (its place: 16, 632, 801 x 49): the
    commonest colour there but the panel's own."""
    inside = region(image, 18 + offset[0], 634 + offset[1], 797, 45)
    counts = {}
    for i in range(0, len(inside), 3):
        counts[inside[i:i + 3]] = counts.get(inside[i:i + 3], 0) + 1
    colours = sorted(counts, key=counts.get, reverse=True)
    return tuple(colours[1]) if len(colours) > 1 else None


def pages_by_ctrl_tab(display, window, count, prefix, work):
    """Each page as Ctrl+Tab brings it to the front, from the tab row where the focus starts."""
    shots = []
    for page in range(1, count + 1):
        if page > 1:
            display.key("ctrl+Tab")
        time.sleep(0.6)
        shots.append(save(display.screenshot(), client_box(display, window),
                          os.path.join(work, f"{prefix}-page{page:02d}.ppm")))
    display.key("ctrl+Tab")  # round to page 1 again
    time.sleep(0.4)
    return shots


def main():
    windows, linux, work = sys.argv[1:4]
    need("Xvfb", "openbox", "xdotool", "xwininfo", "import", "setxkbmap")
    os.makedirs(work, exist_ok=True)
    display = Display()
    try:
        # Linux first: its pages, its attempt, and where everything is.
        quiz = Quiz(display, linux)
        linux_pages = pages_by_ctrl_tab(display, quiz.window, quiz.key.page_count, "linux", work)
        full_marks = quiz.key.full_marks_verdict
        quiz.close()
        quiz, script = learn(display, linux)
        linux_box = client_box(display, quiz.window)
        message = wait_for(lambda: display.window_ids("^[Tt]estirovanie1$"), 5)
        display.key("Return")
        wait_for(lambda: quiz.dialog() is None, 10)
        time.sleep(0.5)
        linux_end = save(display.screenshot(), linux_box, os.path.join(work, "linux-end.ppm"))
        quiz.close()

        # The Windows build, given the same.
        wine = WineQuiz(display, windows)
        box = client_box(display, wine.window)
        wine_pages = pages_by_ctrl_tab(display, wine.window, len(linux_pages), "windows", work)
        offset = alignment(linux_pages[0], wine_pages[0])
        print(f"Windows: X window {box[2]}x{box[3]}, the Linux client area {linux_box[2]}x{linux_box[3]} "
              f"lies in it at {offset}")
        for page, (a, b) in enumerate(zip(linux_pages, wine_pages), 1):
            print(f"page {page}: {differences(a, b, offset)} of {a[0] * a[1]} pixels differ from Linux")
        script.play(display, (box[0] + offset[0], box[1] + offset[1]))
        messages = wait_for(lambda: display.window_ids("^[Tt]estirovanie1$"), 15, 0.25)
        check(bool(messages), "Windows: the end message is up after the same attempt, captioned testirovanie1")
        if messages:
            subprocess.run(["import", "-window", "root", os.path.join(work, "windows-end-message.png")], env=display.env)
            hints = display.prop(messages[0], "_MOTIF_WM_HINTS")
            print(f"Windows: the end message's frame hints: {hints.strip()}")
        display.key("Return")
        time.sleep(1)
        check(not display.window_ids("^[Tt]estirovanie1$"), "Windows: Enter closes the end message")
        wine_end = save(display.screenshot(), box, os.path.join(work, "windows-end.ppm"))
        print(f"end screen: {differences(linux_end, wine_end, offset)} pixels differ from Linux's full-marks "
              f"end screen ({full_marks!r})")
        full = verdict_colour(wine_end, offset)
        check(full is not None and full == verdict_colour(linux_end),
              f"Windows: the verdict is written in {full}, the colour of Linux's {full_marks!r}")
        wine.close()

        # A low attempt: Enter ten times from the start confirms every page unanswered.
        wine = WineQuiz(display, windows)
        for _ in range(10):
            display.key("Return")
            time.sleep(0.4)
        check(bool(wait_for(lambda: display.window_ids("^[Tt]estirovanie1$"), 15, 0.25)),
              "Windows: ten Enters from the start bring the end message")
        display.key("Return")
        time.sleep(1)
        low = save(display.screenshot(), box, os.path.join(work, "windows-end-low.ppm"))
        colour = verdict_colour(low, offset)
        check(colour is not None and colour != full,
              f"Windows: the unanswered attempt's verdict is written in {colour}, not in full marks' {full}")
        wine.close()
    finally:
        display.close()
    print("wine_session: " + ("passed" if not failures else f"{len(failures)} failed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
