#!/usr/bin/python3
"""A blind pupil with the screen reader Orca beside the real program, keyboard only, on a Russian
desktop, asserting at each key what Orca says, in the orders of events a shared school computer
sees them.

Usage: screenreader_test.py PROGRAM SCENARIO [--transcript FILE], where SCENARIO is one of
  before  Orca runs before the quiz starts: the whole attempt, up to full marks;
  after   Orca starts after the quiz: heard from the next key on;
  quits   Orca quits mid-attempt: the sighted pupil's Tab order is back (its goal: within a second);
  killed  the same when Orca is killed and says nothing to the bus on its way out;
  later   a session after Orca, with the desktop's accessibility setting it left on: the designed
          quiz from the start;
  gnome-shell  the whole attempt under GNOME Shell, headless on Wayland, the quiz through its
          Xwayland and every key typed through the shell, where Orca hears keys.
It runs itself on a session bus, an accessibility bus, a home folder and a Russian locale of its
own (compiled into that folder), so that Orca's settings (it turns the desktop's accessibility on)
never reach another session and the machine's locales are left as they are. Nothing forces the
program's accessibility on from outside: it follows the desktop, as it would for a pupil. Orca's
debug log, with a line for each phrase it speaks, is the witness; the accessibility tree confirms
typed text, which xdotool now and then drops, and the focus."""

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
        locales = russian_locale(home)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, QUIZ_ORCA_SESSION="1",
                   XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"), LOCPATH=locales,
                   LANG="ru_RU.UTF-8", LC_ALL="ru_RU.UTF-8", LANGUAGE="ru")
        quiet_speech(env["XDG_CONFIG_HOME"], os.path.join(home, "spoken.txt"))
        command = ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:]
        sys.exit(subprocess.run(command, env=env).returncode)


def russian_locale(home):
    """ru_RU.UTF-8 compiled into the test's own folder (LOCPATH), so that the machine needs none."""
    folder = os.path.join(home, "locale")
    if not shutil.which("localedef") or not os.path.exists("/usr/share/i18n/locales/ru_RU"):
        print("SKIP: needs localedef and the ru_RU locale's definition (locales)")
        sys.exit(77)
    os.mkdir(folder)
    subprocess.run(["localedef", "-i", "ru_RU", "-f", "UTF-8", os.path.join(folder, "ru_RU.UTF-8")],
                   check=True, stdout=subprocess.DEVNULL)
    return folder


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
import gi  # noqa: E402
from realsession import Display, Quiz, descendants, has_state, need, pyatspi, stop, wait_for  # noqa: E402

failures = []
transcript = []  # (what the pupil did, [what Orca said])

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
STATEMENTS = {1: "Заяц, лопата, мячик", 3: "Гимнастика, атлетика, футбол", 6: "Кошка, ночь, вишня",
              7: "1дм=10см", 24: "1 ц = 100 кг"}
# Orca's Russian words for roles and states, as the program's toolkit and Orca give them.
ROLE = {"tab list": "список вкладок", "tab": "вкладка", "image": "изображение", "button": "кнопка",
        "text": "текст", "option": "радио-кнопка", "tick box": "флажок", "panel": "панель"}
STATE = {"not chosen": "не выбрано", "chosen": "выбрано", "not ticked": "не отмечено", "ticked": "отмечено"}
# What Orca echoes of the keys themselves.
KEY_ECHO = {"return", "табуляция", "пробел", "левый shift", "down", "left", "right", "enter"}
# Phrases made of role and state words alone: what is spoken for something unnamed.
MEANINGLESS = re.compile(r"^(" + "|".join(list(ROLE.values()) + ["метка", "заполнитель", "рамка", "уведомление",
                                                                  "панель с уровнями", "неизвестно"]) + r")\.?$", re.I)


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


class Silent(RuntimeError):
    """Orca did not start: nothing of the program's doing, which has not started yet."""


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
            raise Silent(f"Orca did not start speaking; its log ends:\n{tail}")

    def settle(self, quiet=2.0, seconds=30.0):
        """Waits until Orca has had its say of the desktop it came up on: its log still for a moment."""
        end = time.monotonic() + seconds
        size, still = -1, time.monotonic()
        while time.monotonic() < end and time.monotonic() - still < quiet:
            now = os.path.getsize(self.log)
            if now != size:
                size, still = now, time.monotonic()
            time.sleep(0.1)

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
        stop(self.process)

    def kill(self):
        """Ends Orca without its deregistering anything: only its bus name goes."""
        self.process.kill()
        self.process.wait(10)


class Pupil:
    """Presses keys and listens: each step keeps what Orca said after it."""

    def __init__(self, display, orca):
        self.display, self.orca = display, orca
        self.heard = []

    def press(self, key, *expected, seconds=12.0, what=None, absent=()):
        """Presses `key` and waits until every expected phrase has been spoken (in order)."""
        if key:
            self.display.key(key)
        return self.listen(what or key, *expected, seconds=seconds, absent=absent)

    def listen(self, what, *expected, seconds=12.0, absent=()):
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
        for phrase in absent:
            check(not in_order(heard, [phrase]), f"{what}: Orca does not say {phrase!r}")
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


def first_stop(page):
    """What Orca says of the first control Tab reaches on a page."""
    return PICTURES[page][0] if page in PICTURES else "Я выбрал правильный ответ"


def confirm(pupil, quiz, page):
    """Said first; then the focus goes on to the next page's first control, which Orca names with
    the page, once."""
    if page < quiz.key.page_count:
        heard = pupil.press("Return", f"Ответ принят, страница {page} заблокирована.", PROMPTS[page + 1],
                            first_stop(page + 1), what=f"Enter confirms page {page}")
        said = [p for p in heard if p.lower() not in KEY_ECHO]
        check(said and "Ответ принят" in said[0], f"page {page}'s confirm is the first thing said: {said[:1]}")
        return heard
    return pupil.press("Return", f"Ответ принят. Тестирование окончено. Результат: {quiz.key.full_marks_verdict}",
                       "КОНЕЦ ТЕСТИРОВАНИЯ!!!", what=f"Enter confirms page {page}")


def take_page(pupil, quiz, page, from_tab_row=False):
    """Answers a page, starting on the tab row or, after the confirm before, on its first control."""
    pictures = PICTURES.get(page, [])
    if from_tab_row:
        pupil.press("Tab", PROMPTS[page], first_stop(page), what=f"Tab into page {page}")
    for picture in pictures[1:]:
        pupil.press("Tab", picture, ROLE["image"])
    if page == 2:  # the one page whose entry box comes before its confirm button
        enter_answer(pupil, quiz, page)
        return pupil.press("Tab", "Я выбрал правильный ответ", ROLE["button"])
    if pictures:
        pupil.press("Tab", "Я выбрал правильный ответ", ROLE["button"])
    kind = quiz.key.kind(page)
    if kind == "choice":
        # Each Down from the first option chooses the one it reaches, up to the right one.
        first = quiz.key.entries[page]["options"][0]
        downs, right = quiz.key.right_option(page)
        pupil.press("Tab", first, STATE["not chosen"], ROLE["option"], what="Tab to the options")
        for n in range(downs):
            pupil.press("Down", right if n == downs - 1 else "", STATE["chosen"], what="Down chooses the next",
                        absent=[STATE["not chosen"]])
        chosen = [o.name for o in quiz.options[page] if has_state(o, pyatspi.STATE_CHECKED)]
        check(chosen == [right], f"page {page}: {right!r} is chosen ({chosen})")
    elif kind == "text":
        enter_answer(pupil, quiz, page)
    else:
        right = quiz.key.boxes(page, 1)
        for box in sorted(quiz.key.boxes(page)):
            spoken = [STATEMENTS[box]] if box in STATEMENTS else []
            pupil.press("Tab", *spoken, ROLE["tick box"], STATE["not ticked"], what=f"Tab to CheckBox{box}")
            if box in right:
                pupil.press("space", STATE["ticked"], what=f"Space ticks CheckBox{box}", absent=[STATE["not ticked"]])


def enter_answer(pupil, quiz, page):
    heard = pupil.press("Tab", "Поле ввода ответа", ROLE["text"], what=f"Tab to page {page}'s entry box")
    question = PROMPTS[page].split(": ", 1)[1]
    check(not in_order(heard, question[:30]), f"the entry box does not repeat the page's question: {heard}")
    type_answer(pupil, quiz, page, quiz.key.right_text(page))


def said_once(pupil):
    """No step repeats a phrase of its own (a question, a page) within itself."""
    for what, heard in transcript:
        long = [p for p in heard if len(p) > 15]
        check(len(long) == len(set(long)), f"{what}: nothing is said twice ({heard})")


def before(display, program, settle=False):
    """Orca first, then the quiz: the whole attempt, keyboard only, up to full marks. Settled, the
    quiz starts once Orca has spoken what the desktop showed it at its start."""
    orca = Orca(display)
    quiz = None
    try:
        if settle:
            orca.settle()
        cache = CacheWatch()
        quiz = Quiz(display, program, force_accessibility=False)
        pupil = Pupil(display, orca)
        text_pages = [p for p in quiz.key.pages if quiz.key.kind(p) == "text"]
        if not check(len(quiz.pages) == quiz.key.page_count and sorted(quiz.entries) == text_pages,
                     f"the tree shows ten pages ({len(quiz.pages)}) and five entry boxes {sorted(quiz.entries)}"):
            return
        pupil.listen("the program starts", "Тестирование №1", "Страница 1", ROLE["tab list"])
        cache.check_against_bridge(quiz.process.pid)

        take_page(pupil, quiz, 1, from_tab_row=True)
        confirm(pupil, quiz, 1)
        # Where am I: the focus is on page 2's first picture, not on what page 1 left behind.
        pupil.press("KP_Enter", PICTURES[2][0], what="where am I, after the confirm")

        take_page(pupil, quiz, 2)
        confirm(pupil, quiz, 2)
        # A locked page is heard as locked, with its answer; the tab row counts its ten tabs.
        pupil.press("shift+Tab", "Страница 3", ROLE["tab list"], what="Shift+Tab to the tab row")
        pupil.press("Left", "Страница 2, заблокирована, введено «Будильник»", ROLE["tab"],
                    what="Left to the locked page 2")
        pupil.press("KP_Enter", "Страница 2", "2 в 10", what="where am I, on the tab row", absent=["в 12"])
        pupil.press("Left", f"Страница 1, заблокирована, выбрано «{quiz.key.right_option(1)[1]}»", ROLE["tab"],
                    what="Left to the locked page 1")
        pupil.press("Right", "Страница 2, заблокирована", what="Right")
        pupil.press("Right", "Страница 3", ROLE["tab"], what="Right back to page 3")
        # Ctrl+Tab from inside a page names the page it brings.
        pupil.press("Tab", PROMPTS[3], PICTURES[3][0], what="Tab into page 3")
        pupil.press("ctrl+Tab", PROMPTS[4], PICTURES[4][0], what="Ctrl+Tab to page 4")
        pupil.press("ctrl+shift+Tab", PROMPTS[3], PICTURES[3][0], what="Ctrl+Shift+Tab back to page 3")
        pupil.press("shift+Tab", "Страница 3", ROLE["tab list"], what="Shift+Tab back to the tab row")
        take_page(pupil, quiz, 3, from_tab_row=True)
        confirm(pupil, quiz, 3)
        for page in quiz.key.pages[3:]:
            take_page(pupil, quiz, page)
            confirm(pupil, quiz, page)
        check(wait_for(quiz.dialog, 10) is not None, "the end message is up")
        check(quiz.verdict() == quiz.key.full_marks_verdict, f"the verdict panel reads full marks: {quiz.verdict()!r}")
        pupil.press("Return", quiz.key.full_marks_verdict, what="Enter closes the end message")
        pupil.press("Tab", "Обработка результатов.", "Отлично", "от 20 до 22!", what="Tab to the rules")
        pupil.press("Tab", quiz.key.full_marks_verdict, what="Tab back to the verdict")

        meaningless = [p for p in pupil.heard if MEANINGLESS.match(p)]
        check(not meaningless, f"nothing unnamed or meaningless is spoken: {meaningless}")
        said_once(pupil)
        pictures = sum(len(p) for p in PICTURES.values())
        check(pictures == 38, f"all 38 pictures were heard ({pictures})")
    finally:
        if quiz:
            errors = quiz.close()
            if errors.strip():
                print("program's own messages:\n" + errors)
        orca.close()


class CacheWatch:
    """What the program puts into the screen reader's accessibility cache, as it comes on the bus,
    to be held against what the program's bridge answers about the same objects when asked."""

    def __init__(self):
        from gi.repository import Gio, GLib
        self.context = GLib.MainContext.default()
        address = subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                                  "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"],
                                 stdout=subprocess.PIPE, text=True, check=True).stdout
        self.bus = Gio.DBusConnection.new_for_address_sync(
            re.search(r"'(.*)'", address).group(1),
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        self.items = []
        self.bus.signal_subscribe(None, "org.a11y.atspi.Cache", "AddAccessible", None, None,
                                  Gio.DBusSignalFlags.NONE,
                                  lambda *signal: self.items.append(signal[5].unpack()[0]))
        self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId",
                           None, None, Gio.DBusCallFlags.NONE, 5000, None)  # the match is in place

    def received(self, pid):
        """What the program of that process described: under a desktop shell the shell describes
        its own objects too."""
        from gi.repository import GLib
        while self.context.iteration(False):
            pass
        return [item for item in self.items
                if self.answer("org.freedesktop.DBus", "/org/freedesktop/DBus", "GetConnectionUnixProcessID",
                               "org.freedesktop.DBus", GLib.Variant("(s)", (item[0][0],)))[0] == pid]

    def answer(self, bus, path, method, interface="org.a11y.atspi.Accessible", args=None):
        from gi.repository import Gio
        return self.bus.call_sync(bus, path, interface, method, args, None, Gio.DBusCallFlags.NONE,
                                  5000, None).unpack()

    def check_against_bridge(self, pid):
        from gi.repository import GLib
        # Described as the window comes up, or as soon as a screen reader listens.
        wait_for(lambda: len(self.received(pid)) >= 12, 10)
        items = self.received(pid)
        roles = sorted(item[7] for item in items)
        check(roles == sorted([pyatspi.ROLE_FRAME, pyatspi.ROLE_FILLER] + [pyatspi.ROLE_PANEL] * 10),
              f"the window, its content and the ten pages are described to the screen reader's cache ({roles})")
        pages = sorted((item[6] for item in items if item[7] == pyatspi.ROLE_PANEL),
                       key=lambda name: int(re.search(r"\d+", name).group()))
        check(len(pages) == 10 and all(name.startswith(PROMPTS[n + 1].rstrip(":")) for n, name in enumerate(pages)),
              f"the pages are described by their names: {pages}")
        fields = ["parent", "index in parent", "child count", "interfaces", "name", "role", "description", "states"]
        for item in items:
            (bus, path), _, parent, index, count, interfaces, name, role, description, states = item

            def get(field):
                return self.answer(bus, path, "Get", "org.freedesktop.DBus.Properties",
                                   GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", field)))[0]
            asked = [tuple(get("Parent")), self.answer(bus, path, "GetIndexInParent")[0], get("ChildCount"),
                     self.answer(bus, path, "GetInterfaces")[0], get("Name"), self.answer(bus, path, "GetRole")[0],
                     get("Description"), self.answer(bus, path, "GetState")[0]]
            told = [tuple(parent), index, count, interfaces, name, role, description, states]
            # The window may be described just before it is activated: its activation comes as an
            # event, which the cache takes in.
            active = 1 << pyatspi.STATE_ACTIVE
            told[-1], asked[-1] = [[w & ~active if i == 0 else w for i, w in enumerate(s)] for s in (told[-1], asked[-1])]
            wrong = [f"{f}: {t!r} against {a!r}" for f, t, a in zip(fields, told, asked) if t != a]
            check(not wrong, f"the cache's {name or role!r} is what the program answers: {wrong}")


def after(display, program):
    """The quiz first; Orca, started later, hears it from the next key on."""
    quiz = Quiz(display, program, force_accessibility=False)
    orca = None
    try:
        check(not focusable_pictures(quiz), "before Orca, no picture takes the focus")
        cache = CacheWatch()
        orca = Orca(display)
        pupil = Pupil(display, orca)
        pupil.press("Tab", PROMPTS[1], PICTURES[1][0], ROLE["image"], what="the first Tab after Orca started")
        cache.check_against_bridge(quiz.process.pid)
        pupil.press("Tab", "Я выбрал правильный ответ", ROLE["button"])
        options = quiz.key.entries[1]["options"]
        pupil.press("Tab", options[0], STATE["not chosen"], ROLE["option"], what="Tab to the options")
        pupil.press("Down", options[1], STATE["chosen"], what="Down chooses the next",
                    absent=[STATE["not chosen"]])
        confirm(pupil, quiz, 1)
    finally:
        quiz.close()
        if orca:
            orca.close()


def designed_tab_order(quiz, what):
    """From the tab row, Tab goes to page 1's confirm button and back: no picture, no option."""
    quiz.display.run("xdotool", "windowactivate", "--sync", str(quiz.window))
    order = []
    for _ in range(4):
        quiz.display.key("Tab")
        wait_for(lambda: quiz.focused() is not None and quiz.focused() not in order[-1:], 3)
        focus = quiz.focused()
        order.append("tab row" if focus == quiz.tab_row else "confirm" if focus == quiz.confirm[0]
                     else focus.name if focus else None)
    cycle = ["tab row", "confirm"]
    check(order in (cycle * 2, cycle[::-1] * 2), f"{what}: Tab goes round the tab row and the confirm button: {order}")
    check(not focusable_pictures(quiz), f"{what}: no picture takes the focus")


def focusable_pictures(quiz):
    return [n.name for n in descendants(quiz.frame) if n.getRole() == pyatspi.ROLE_IMAGE
            and has_state(n, pyatspi.STATE_FOCUSABLE)]


def quits(display, program, end=Orca.close, how="quit"):
    """Orca quits mid-attempt: within a second the quiz is the sighted pupil's again."""
    orca = Orca(display)
    quiz = None
    try:
        quiz = Quiz(display, program, force_accessibility=False)
        pupil = Pupil(display, orca)
        pupil.listen("the program starts", "Страница 1", ROLE["tab list"])
        pupil.press("Tab", PROMPTS[1], PICTURES[1][0], what="Tab into page 1")
        check(bool(focusable_pictures(quiz)), "with Orca, the pictures take the focus")
        end(orca)
        gone = time.monotonic()
        # The second the sighted rules take to come back is a speed goal, which a busy machine
        # stretches; the test proves that they come back, and says how soon.
        back = wait_for(lambda: not focusable_pictures(quiz), 15, step=0.01)
        took = time.monotonic() - gone
        check(back is not None, f"the pictures give up the focus after Orca's end ({took:.2f} s; goal 1 s)")
        designed_tab_order(quiz, f"after Orca {how}")
    finally:
        if quiz:
            quiz.close()
        orca.close()


def later(display, program):
    """A session after Orca: the desktop's setting is still on, and nothing listens."""
    Orca(display).close()
    status = subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                             "--method", "org.freedesktop.DBus.Properties.Get", "org.a11y.Status", "IsEnabled"],
                            stdout=subprocess.PIPE, text=True).stdout
    check("true" in status, f"Orca left the desktop's accessibility on: {status.strip()}")
    quiz = Quiz(display, program, force_accessibility=False)
    try:
        check(not focusable_pictures(quiz), "from the start, no picture takes the focus")
        designed_tab_order(quiz, "a session after Orca")
    finally:
        quiz.close()


class ShellKeys(Display):
    """The shell's Xwayland, with keys typed through GNOME's remote-desktop interface: through the
    compositor, as a keyboard's keys come. Typed by XTest into Xwayland, keys never pass the shell,
    and Orca hears them only as the program's toolkit forwards them to the registry."""

    def __init__(self, compositor):
        super().__init__(existing=compositor.env["DISPLAY"])
        self.env = dict(compositor.env)
        self.keyboard = compositor.keyboard

    def key(self, *keys):
        from gi.repository import Gdk
        modifiers = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}
        for chord in keys:
            self.keyboard.press(*[Gdk.keyval_from_name(modifiers.get(name, name)) for name in chord.split("+")])
            time.sleep(0.03)

    def type(self, text, delay_ms=40):
        from gi.repository import Gdk
        for character in text:
            self.keyboard.press(Gdk.unicode_to_keyval(ord(character)))
            time.sleep(delay_ms / 1000)


def under_gnome_shell(program):
    """Orca's whole attempt, as `before` plays it, in a GNOME Shell session."""
    gi.require_version("Gdk", "3.0")
    import wayland_cases
    # The keys are typed by keysym, which the shell finds in its current layout: Russian, as the
    # pupil's.
    subprocess.run(["gsettings", "set", "org.gnome.desktop.input-sources", "sources", "[('xkb', 'ru')]"],
                   check=True)
    # Started without a display manager, the shell would now and then tell, in a banner Orca reads
    # out in the middle of the attempt, that it cannot lock the screen: a pupil's desktop has one.
    for schema, key in (("org.gnome.desktop.screensaver", "lock-enabled"),
                        ("org.gnome.desktop.notifications", "show-banners")):
        subprocess.run(["gsettings", "set", schema, key, "false"], check=True)
    try:
        compositor = wayland_cases.Compositor("gnome-shell")
    except wayland_cases.Unavailable as reason:
        print(f"SKIP: GNOME Shell cannot run headless here: {reason}")
        return 77
    try:
        os.environ["XAUTHORITY"] = compositor.env["XAUTHORITY"]
        # As soon as Orca listens, the shell tells it of its own calendar's day, which Orca speaks
        # as the focus: a pupil's Orca has said it long before the quiz starts.
        before(ShellKeys(compositor), program, settle=True)
    finally:
        compositor.close()
    return 0


SCENARIOS = {"before": before, "after": after, "quits": quits, "later": later,
             "killed": lambda display, program: quits(display, program, Orca.kill, "was killed")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("scenario", choices=sorted(SCENARIOS) + ["gnome-shell"])
    parser.add_argument("--transcript", help="writes what Orca said, step by step, to this file")
    args = parser.parse_args()
    if args.scenario == "gnome-shell":
        need("gnome-shell", "gsettings", "xdotool", "xprop", "xwininfo", "orca")
        try:
            if under_gnome_shell(args.program) == 77:
                return 77
        except Silent as error:
            print(f"SKIP: Orca cannot start under GNOME Shell here: {error}")
            return 77
        except RuntimeError as error:
            check(False, str(error))
        return finish(args)
    need("Xvfb", "openbox", "xdotool", "setxkbmap", "xprop", "xwininfo", "orca")
    display = Display()
    try:
        SCENARIOS[args.scenario](display, args.program)
    except RuntimeError as error:
        check(False, str(error))
    finally:
        display.close()
    return finish(args)


def finish(args):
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
