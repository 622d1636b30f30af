#!/usr/bin/python3
"""A blind pupil's whole attempt: the screen reader Orca beside the real program, keyboard only,
asserting at each key what Orca speaks, up to full marks.

Usage: screenreader_test.py PROGRAM [--transcript FILE]
It runs itself on a session bus, an accessibility bus and a home folder of its own, so that
Orca's settings (it turns the desktop's accessibility on) never reach another session. Orca is
started before the program, and nothing forces the program's accessibility on: it follows the
desktop, as it would for a pupil. Orca's debug log, with a line for each phrase it speaks, is
the witness; the accessibility tree only confirms typed text, which xdotool now and then drops."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time


def on_own_buses():
    if not shutil.which("dbus-run-session"):
        print("SKIP: needs dbus-run-session")
        sys.exit(77)
    if os.environ.get("QUIZ_ORCA_SESSION"):
        return
    # Short paths: a socket's path may not exceed 108 bytes.
    with tempfile.TemporaryDirectory(prefix="quiz-orca-") as home:
        runtime = os.path.join(home, "run")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, QUIZ_ORCA_SESSION="1",
                   XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"), LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("LANGUAGE", None)
        quiet_speech(env["XDG_CONFIG_HOME"], os.path.join(home, "spoken.txt"))
        command = ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:]
        sys.exit(subprocess.run(command, env=env).returncode)


def quiet_speech(config, spoken):
    """Speech Dispatcher with one output module that writes each phrase to a file: a machine
    without a sound device has no other, and without one Orca says nothing at all."""
    folder = os.path.join(config, "speech-dispatcher")
    os.makedirs(os.path.join(folder, "modules"))
    with open(os.path.join(folder, "speechd.conf"), "w") as f:
        f.write('LogDir "default"\nAudioOutputMethod "libao"\nAddModule "written" "sd_generic" "written.conf"\n'
                'DefaultModule written\n')
    with open(os.path.join(folder, "modules", "written.conf"), "w") as f:
        f.write(f"GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> {spoken}\"\n"
                'AddVoice "en" "MALE1" "en"\nAddVoice "ru" "MALE1" "ru"\n')


if __name__ == "__main__":
    on_own_buses()  # before the accessibility client binds to a bus

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from realsession import Display, Quiz, need, wait_for  # noqa: E402

failures = []
transcript = []  # (what the pupil did, [what Orca said])

RIGHT_TEXT = {2: "Будильник", 4: "канцелярские товары", 7: "2 3 1", 8: "3 5 7", 9: "Еда"}
PROMPTS = {
    1: "Страница 1: Исключите пункт, который не является транспортным средством:",
    2: "Страница 2: Что лишнее? Введите в поле ввода.",
    3: "Страница 3: Обобщите одним словом: чайник, ложка, кастрюля, тарелка, скалка.",
    4: "Страница 4: Обобщите одним словом, ниже приведенные рисунки",
    5: "Страница 5: Подберите нужное понятие \"геометрические фигуры\" из предложенных ниже:",
    6: "Страница 6: Выбирете правильные утверждения из предложенных:",
    7: "Страница 7: Что было раньше, впишите номера картинок, разделяя пробелом.",
    8: "Страница 8: Что лишнее? Впешите в поле ввода номер картинок, разделяя пробелом, по порядку.",
    9: "Страница 9: Обобщите одним словом и впишите в поле ввода:",
    10: "Страница 10: Сравните и выбирете правильное утверждение:",
}
# What each page's pictures must say, in reading order: a word of what it shows, and its tag.
PICTURES = {
    1: ["спасательный круг"],
    2: ["«Дискета»: нарисованная синяя дискета", "«Будильник»: белый игрушечный будильник",
        "«Принтер»: серый", "«Компьютер»: настольный компьютер", "«Мышка»: чёрно-серебристая компьютерная мышь",
        "«Диск»: записываемый DVD"],
    3: ["кастрюли"],
    4: ["розовый блокнот", "синяя тетрадь", "огрызок карандаша", "зелёный блокнот", "карандаш с лицом", "ножницы"],
    5: ["доска-вкладыш"],
    6: ["гимнастка", "зайц", "котёнок"],
    7: ["Картинка 1: аквариум", "Картинка 2: аквариум", "Картинка 3: аквариум"],
    8: ["Картинка 1: красный корнеплод", "Картинка 2: ананас", "Картинка 3: светящаяся лампочка",
        "Картинка 4: жёлтая груша", "Картинка 5: раскрытая книга", "Картинка 6: початок кукурузы",
        "Картинка 7: красная роза", "Картинка 8: кусок вишнёвого пирога", "Картинка 9: оранжевая тыква"],
    9: ["фрукты в корзинах", "арбуз", "клубник", "торт", "сыр", "персик", "виноград", "лимон"],
}
# Options: how many Down presses from the first option reach the right one, and its text.
CHOICES = {1: (["Машина"], 1, "Спасательный круг"), 3: (["Канцелярские товары"], 3, "Кухонная утварь"),
           5: (["Стол, стул, диван"], 1, "Треугольник, квадрат,круг")}
TICKS = {6: [1, 3, 6], 10: [7, 9, 11, 13, 14, 16, 18, 19, 20, 22, 24]}
STATEMENTS = {1: "Заяц, лопата, мячик", 3: "Гимнастика, атлетика, футбол", 6: "Кошка, ночь, вишня",
              7: "1дм=10см", 24: "1 ц = 100 кг"}
# Phrases made of role and state words alone: what is spoken for something unnamed.
MEANINGLESS = re.compile(r"^(layered pane|panel|filler|image|push button|label|page tab|unknown|"
                         r"radio button|check box|text|notification|frame)\.?$", re.I)


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


class Orca:
    """Orca, speaking to its debug log."""

    def __init__(self, display):
        self.log = os.path.join(os.environ["HOME"], "orca-debug.log")
        # Orca writes its log through a buffer of some kilobytes, so what it said would show only
        # steps later; it is started with that one file written line by line. Not with --replace,
        # which would end every other Orca of the user, on any display.
        start = ("import builtins, runpy, sys\n"
                 "log = sys.argv[1]\n"
                 "plain = builtins.open\n"
                 "def line_by_line(file, mode='r', buffering=-1, *args, **kwargs):\n"
                 "    if file == log and 'w' in mode:\n"
                 "        buffering = 1\n"
                 "    return plain(file, mode, buffering, *args, **kwargs)\n"
                 "builtins.open = line_by_line\n"
                 "orca = sys.argv[2]\n"
                 "sys.argv = [orca, '--debug-file=' + log]\n"
                 "runpy.run_path(orca, run_name='__main__')\n")
        # Orca will not start beside another Orca of the user, even one on another display and
        # buses (a pupil's own, or another test's): it asks pgrep, which here finds none.
        shims = os.path.join(os.environ["HOME"], "bin")
        os.makedirs(shims, exist_ok=True)
        with open(os.path.join(shims, "pgrep"), "w") as f:
            f.write("#!/bin/sh\nexit 1\n")
        os.chmod(os.path.join(shims, "pgrep"), 0o755)
        env = dict(display.env, PATH=shims + os.pathsep + display.env.get("PATH", ""))
        self.process = subprocess.Popen(["/usr/bin/python3", "-c", start, self.log, shutil.which("orca")],
                                        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.position = 0
        self.pending = ""
        if not wait_for(lambda: self.peek_all("SPEECH OUTPUT"), 60):
            try:
                with open(self.log, errors="replace") as f:
                    tail = f.read()[-3000:]
            except FileNotFoundError:
                tail = "(no log)"
            raise RuntimeError(f"Orca did not start speaking; its log ends:\n{tail}")

    def peek_all(self, text):
        try:
            with open(self.log, errors="replace") as f:
                return text in f.read()
        except FileNotFoundError:
            return False

    def said(self):
        """Every phrase spoken since the last call."""
        try:
            with open(self.log, errors="replace") as f:
                f.seek(self.position)
                data = f.read()
                self.position = f.tell()
        except FileNotFoundError:
            return []
        data = self.pending + data
        lines = data.split("\n")
        self.pending = lines.pop()
        phrases = []
        for line in lines:
            # SPEECH OUTPUT: 'phrase' {'established': False, ...}
            match = re.search(r"SPEECH OUTPUT: '(.*)'\s*(\{[^{}]*\})?\s*$", line)
            if match:
                phrases.append(match.group(1).strip())
        return phrases

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()


class Pupil:
    """Presses keys and listens: each step keeps what Orca said after it."""

    def __init__(self, display, orca):
        self.display, self.orca = display, orca
        self.heard = []

    def press(self, key, *expected, seconds=12.0, what=None):
        """Presses `key` and waits until every expected phrase has been spoken (in order)."""
        if key:
            self.display.key(key)
        return self.listen(what or key, *expected, seconds=seconds)

    def listen(self, what, *expected, seconds=12.0):
        if self.orca.process.poll() is not None:
            raise RuntimeError(f"Orca ended (status {self.orca.process.returncode}) before: {what}")
        heard = []
        end = time.monotonic() + seconds
        while True:
            heard += self.orca.said()
            if in_order(heard, expected):
                break
            if time.monotonic() > end:
                break
            time.sleep(0.05)
        # What comes just after belongs to this step too.
        time.sleep(0.3)
        heard += self.orca.said()
        transcript.append((what, heard))
        self.heard += heard
        check(in_order(heard, expected), f"{what}: Orca says {list(expected)} (it said {heard})")
        return heard


def in_order(heard, expected):
    """Whether each expected piece is in the phrases, each after the one before."""
    text = "\n".join(heard).lower()
    position = 0
    for piece in expected:
        found = text.find(piece.lower(), position)
        if found < 0:
            return False
        position = found + len(piece)
    return True


def type_answer(pupil, quiz, page, text):
    """Types into the focused entry box; retyped when xdotool dropped a key."""
    for _ in range(3):
        pupil.display.type(text)
        if wait_for(lambda: quiz.text(page) == text, 5):
            break
        pupil.display.key("ctrl+a", "BackSpace")
    pupil.listen(f"typing {text!r}", *list(text.replace(" ", "")[-1:]))
    check(quiz.text(page) == text, f"page {page}'s entry box reads {text!r}")


def confirm(pupil, page):
    nxt = PROMPTS[page + 1] if page < 10 else ""
    pupil.press("Return", f"Ответ принят, страница {page} заблокирована. Теперь {nxt}",
                what=f"Enter confirms page {page}")


def take_page(pupil, quiz, page, on_tab_row=False):
    # A confirm from inside a page leaves the focus on the window, and Tab reaches the tab row.
    if not on_tab_row:
        pupil.press("Tab", f"Страница {page}", "page tab list", what=f"Tab to the tab row, page {page} in front")
    pictures = PICTURES.get(page, [])
    if pictures:
        pupil.press("Tab", PROMPTS[page], pictures[0], "image", what=f"Tab into page {page}")
        for picture in pictures[1:]:
            pupil.press("Tab", picture, "image")
    if page == 2:  # the one page whose entry box comes before its confirm button
        pupil.press("Tab", "Поле ввода ответа", "text", "Что лишнее? Введите")
        type_answer(pupil, quiz, page, RIGHT_TEXT[page])
        pupil.press("Tab", "Я выбрал правильный ответ", "push button")
        return
    if pictures:
        pupil.press("Tab", "Я выбрал правильный ответ", "push button")
    else:
        pupil.press("Tab", PROMPTS[page], "Я выбрал правильный ответ", "push button",
                    what=f"Tab into page {page}")
    if page in CHOICES:
        first, downs, right = CHOICES[page]
        pupil.press("Tab", first[0], "not selected", "radio button", what="Tab to the options")
        for _ in range(downs - 1):
            pupil.press("Down", "not selected")
        pupil.press("Down", right, "not selected")
        pupil.press("space", "selected", what=f"Space chooses {right!r}")
    elif page in RIGHT_TEXT:
        pupil.press("Tab", "Поле ввода ответа", "text", PROMPTS[page].split(": ", 1)[1][:20])
        type_answer(pupil, quiz, page, RIGHT_TEXT[page])
    else:
        first = 1 if page == 6 else 7
        for box in range(first, first + (6 if page == 6 else 18)):
            spoken = [STATEMENTS[box]] if box in STATEMENTS else []
            pupil.press("Tab", *spoken, "check box", "not checked", what=f"Tab to CheckBox{box}")
            if box in TICKS[page]:
                pupil.press("space", "checked", what=f"Space ticks CheckBox{box}")


def attempt(display, program):
    orca = Orca(display)
    quiz = None
    try:
        quiz = Quiz(display, program, force_accessibility=False)
        pupil = Pupil(display, orca)
        if not check(len(quiz.pages) == 10 and sorted(quiz.entries) == sorted(RIGHT_TEXT),
                     f"the tree shows ten pages ({len(quiz.pages)}) and five entry boxes {sorted(quiz.entries)}"):
            return
        pupil.listen("the program starts", "Тестирование №1", "Страница 1", "page tab list")

        take_page(pupil, quiz, 1, on_tab_row=True)
        confirm(pupil, 1)

        # A locked page is heard as locked, with its answer; the arrows come back.
        take_page(pupil, quiz, 2)
        confirm(pupil, 2)
        pupil.press("Tab", "Страница 3", "page tab list", what="Tab to the tab row")
        pupil.press("Left", "Страница 2, заблокирована, введено «Будильник»", "page tab",
                    what="Left to the locked page 2")
        pupil.press("Left", "Страница 1, заблокирована, выбрано «Спасательный круг»", "page tab",
                    what="Left to the locked page 1")
        pupil.press("Right", "Страница 2, заблокирована", what="Right")
        pupil.press("Right", "Страница 3", "page tab", what="Right back to page 3")
        # Ctrl+Tab from inside a page names the page it brings.
        pupil.press("Tab", PROMPTS[3], PICTURES[3][0], what="Tab into page 3")
        pupil.press("ctrl+Tab", PROMPTS[4], PICTURES[4][0], what="Ctrl+Tab to page 4")
        pupil.press("ctrl+shift+Tab", PROMPTS[3], PICTURES[3][0], what="Ctrl+Shift+Tab back to page 3")
        pupil.press("shift+Tab", "Страница 3", "page tab list", what="Shift+Tab back to the tab row")
        take_page(pupil, quiz, 3, on_tab_row=True)
        confirm(pupil, 3)
        for page in range(4, 10):
            take_page(pupil, quiz, page)
            confirm(pupil, page)
        take_page(pupil, quiz, 10)
        pupil.press("Return", "Ответ принят. Тестирование окончено. Результат: ОТЛИЧНО!!! 22",
                    "КОНЕЦ ТЕСТИРОВАНИЯ!!!", "OK", what="Enter confirms page 10")
        check(wait_for(quiz.dialog, 10) is not None, "the end message is up")
        check(quiz.verdict() == "ОТЛИЧНО!!! 22", f"the verdict panel reads full marks: {quiz.verdict()!r}")
        pupil.press("Return", "ОТЛИЧНО!!! 22", what="Enter closes the end message")
        pupil.press("Tab", "Обработка результатов.", "Отлично", "от 20 до 22!", what="Tab to the rules")
        pupil.press("Tab", "ОТЛИЧНО!!! 22", what="Tab back to the verdict")

        meaningless = [p for p in pupil.heard if MEANINGLESS.match(p)]
        check(not meaningless, f"nothing unnamed or meaningless is spoken: {meaningless}")
        pictures = sum(len(p) for p in PICTURES.values())
        check(pictures == 38, f"all 38 pictures were heard ({pictures})")
    finally:
        if quiz:
            errors = quiz.close()
            if errors.strip():
                print("program's own messages:\n" + errors)
        orca.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--transcript", help="writes what Orca said, step by step, to this file")
    args = parser.parse_args()
    need("Xvfb", "openbox", "xdotool", "setxkbmap", "xprop", "xwininfo", "orca")
    display = Display()
    try:
        attempt(display, args.program)
    except RuntimeError as error:
        check(False, str(error))
    finally:
        display.close()
        if args.transcript:
            with open(args.transcript, "w") as f:
                for what, heard in transcript:
                    f.write(f"{what}\n" + "".join(f"    {p}\n" for p in heard))
            # Orca's whole log beside it, to tell what it made of a step that failed.
            log = os.path.join(os.environ["HOME"], "orca-debug.log")
            if failures and os.path.exists(log):
                shutil.copy(log, os.path.splitext(args.transcript)[0] + "-orca-debug.log")
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
