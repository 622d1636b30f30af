"""A real desktop session for the quiz: an X server, a window manager, real input and the
program's accessibility tree.

Each process runs one session: start it under its own session bus (dbus-run-session), since the
AT-SPI client binds to the bus it finds at import."""

import os
import subprocess
import sys
import time

from answerkey import Key

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import GLib
    import pyatspi
except (ImportError, ValueError) as error:
    print(f"SKIP: no AT-SPI client here ({error})")
    sys.exit(77)

CONFIRM = "Я выбрал правильный ответ"
SCREEN = (1280, 1024)


def need(*tools):
    missing = [t for t in tools if not any(os.access(os.path.join(d, t), os.X_OK)
                                           for d in os.environ.get("PATH", "").split(os.pathsep))]
    if missing:
        print(f"SKIP: needs {', '.join(missing)}")
        sys.exit(77)


def stop(process, seconds=10):
    """Ends a process we started: asked first, then killed."""
    process.terminate()
    try:
        process.wait(seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def pump(seconds=0.0):
    """Lets AT-SPI events in while we wait."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.01)


def wait_for(find, seconds=10.0, step=0.02):
    end = time.monotonic() + seconds
    while True:
        try:
            found = find()
        except GLib.Error:
            found = None  # a node that went away while we looked
        if found:
            return found
        if time.monotonic() >= end:
            return None
        pump(step)


def descendants(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        yield from descendants(node.getChildAtIndex(i), depth + 1)


def has_state(node, state):
    return node.getState().contains(state)


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def centre(node):
    x, y, w, h = extents(node)
    return x + w // 2, y + h // 2


# How each window manager is started on a bare X server, without a session manager. The
# compositing managers run as their desktops ship them.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "icewm": ["icewm"],
    "xfwm4": ["xfwm4", "--sm-client-disable"],
    "marco": ["marco", "--sm-disable"],
    "metacity": ["metacity", "--sm-disable"],
    "muffin": ["muffin", "--x11", "--sm-disable"],
    "mutter": ["mutter", "--x11", "--sm-disable"],
    "kwin": ["kwin_x11"],
}


class Display:
    """Xvfb with a window manager (openbox unless told), a Russian keyboard layout, and the tools
    that act on them."""

    def __init__(self, layout="ru", existing=None, wm="openbox"):
        if existing:  # a display another process set up
            self.name, self.xvfb, self.wm = existing, None, None
            self.env = dict(os.environ, DISPLAY=self.name)
            return
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
             "-nolisten", "tcp", "-noreset"], pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        self.name = f":{number}"
        self.env = dict(os.environ, DISPLAY=self.name)
        self.run("setxkbmap", "-layout", layout)
        self.wm = subprocess.Popen(WINDOW_MANAGERS[wm], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_for(lambda: b"_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.output(
                "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"), 60):
            self.close()
            raise RuntimeError(f"{wm} did not start")

    def close(self):
        for process in (self.wm, self.xvfb):
            if process is None:
                continue
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()

    def run(self, *command):
        subprocess.run(command, env=self.env, check=True, stdout=subprocess.DEVNULL)

    def output(self, *command):
        return subprocess.run(command, env=self.env, check=False, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL).stdout

    def click(self, x, y):
        self.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def click_node(self, node):
        self.click(*centre(node))

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "30", *keys)

    def type(self, text, delay_ms=40):
        self.run("xdotool", "type", "--delay", str(delay_ms), text)

    def screenshot(self):
        """The screen, read as a binary PPM."""
        data = self.output("import", "-window", "root", "-depth", "8", "ppm:-")
        fields, position = [], 0
        while len(fields) < 4:  # magic, width, height, maximum; comments skipped
            while data[position:position + 1].isspace():
                position += 1
            if data[position:position + 1] == b"#":
                position = data.index(b"\n", position) + 1
                continue
            start = position
            while not data[position:position + 1].isspace():
                position += 1
            fields.append(data[start:position])
        return Picture(int(fields[1]), int(fields[2]), data[position + 1:])

    def window_ids(self, name):
        out = self.output("xdotool", "search", "--name", name).split()
        return [int(w) for w in out]

    def frame_extents(self, window):
        out = self.output("xprop", "-id", str(window), "_NET_FRAME_EXTENTS").decode()
        if "=" not in out:
            return None
        return tuple(int(v) for v in out.split("=")[1].split(","))  # left, right, top, bottom

    def geometry(self, window):
        """The client's position on the screen and its size."""
        info = self.output("xwininfo", "-id", str(window)).decode()
        values = {}
        for line in info.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]), values.get("Map State", ""))

    def prop(self, window, name):
        return self.output("xprop", "-id", str(window), name).decode()

    def active_window(self):
        """The window the window manager has made active, or None."""
        out = self.output("xprop", "-root", "_NET_ACTIVE_WINDOW").decode()
        try:
            return int(out.split("#")[1].split(",")[0], 16)
        except (IndexError, ValueError):
            return None


class Picture:
    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])


class Quiz:
    """The program, started in the session, and its controls as AT-SPI nodes."""

    def __init__(self, display, program, extra_env=None, force_accessibility=True):
        """Without force_accessibility the program exposes its tree only if the desktop says
        assistive technology is in use, as a screen reader does."""
        self.display = display
        self.key = Key(program)
        forced = dict(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1") if force_accessibility else {}
        env = dict(display.env, QT_QPA_PLATFORM="xcb", **forced, **(extra_env or {}))
        self.process = subprocess.Popen([program], env=env, stderr=subprocess.PIPE, text=True)
        self.app = wait_for(self._find_app, 60)
        if not self.app:
            desktop = pyatspi.Registry.getDesktop(0)
            seen = []
            for i in range(desktop.childCount):
                try:
                    app = desktop.getChildAtIndex(i)
                    seen.append((app.name, app.get_process_id(), app.childCount))
                except GLib.Error as error:
                    seen.append(str(error))
            raise RuntimeError(f"the program (pid {self.process.pid}, running: {self.process.poll() is None}) "
                               f"did not show up on the accessibility bus: {seen}")
        self.frame = wait_for(lambda: [n for n in (self.app.getChildAtIndex(i) for i in range(self.app.childCount))
                                       if n and n.getRole() == pyatspi.ROLE_FRAME], 10)
        self.frame = self.frame[0] if self.frame else self.app.getChildAtIndex(0)
        self.index()
        ids = wait_for(lambda: self.display.window_ids("^Тестирование №1$"), 10)
        self.window = ids[0]
        # The window manager frames the window, and the program fits it, before the pupil starts.
        wait_for(lambda: self.display.frame_extents(self.window), 10)
        # Whether the window manager activated the window on its own, before any help below.
        self.activated = wait_for(lambda: has_state(self.frame, pyatspi.STATE_ACTIVE), 10) is not None
        pump(0.2)
        self.keep_active()

    def keep_active(self, seconds=10.0):
        """Waits until the window manager has kept the window active for a moment. Under load
        openbox now and then takes the focus away again just after the window was first activated,
        and then passes on no click or key to it until a later click: the pupil's first inputs
        never reach the program (its input trace shows none). That is the window manager's doing;
        a test activates the window again rather than lose its first inputs."""
        end = time.monotonic() + seconds
        steady = 0
        while time.monotonic() < end and steady < 3:
            if self.display.active_window() == self.window:
                steady += 1
            else:
                steady = 0
                self.display.run("xdotool", "windowactivate", "--sync", str(self.window))
            pump(0.1)

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        # The client keeps the desktop's list of programs from the registry's signals; under load
        # it can miss one, so ask afresh.
        desktop.clear_cache()
        for i in range(desktop.childCount):
            try:
                app = desktop.getChildAtIndex(i)
                ours = app is not None and app.get_process_id() == self.process.pid and app.childCount
            except GLib.Error:
                continue  # a program that has gone
            if ours:
                tabs = [n for n in descendants(app) if n.getRole() == pyatspi.ROLE_PAGE_TAB]
                if len(tabs) == self.key.page_count:
                    return app
        return None

    def index(self):
        nodes = list(descendants(self.frame))
        self.tabs = [n for n in nodes if n.getRole() == pyatspi.ROLE_PAGE_TAB]
        self.tab_row = [n for n in nodes if n.getRole() == pyatspi.ROLE_PAGE_TAB_LIST][0]
        self.pages = self.page_nodes(nodes)
        self.confirm = [self.only(p, pyatspi.ROLE_PUSH_BUTTON) for p in self.pages]
        self.entries = {i + 1: self.only(p, pyatspi.ROLE_TEXT) for i, p in enumerate(self.pages)
                        if self.all(p, pyatspi.ROLE_TEXT)}
        self.options = {i + 1: self.all(p, pyatspi.ROLE_RADIO_BUTTON) for i, p in enumerate(self.pages)
                        if self.all(p, pyatspi.ROLE_RADIO_BUTTON)}
        self.ticks = {}
        for page in self.key.pages:
            if self.key.kind(page) == "statements":
                self.ticks.update(zip(self.key.boxes(page), self.all(self.pages[page - 1], pyatspi.ROLE_CHECK_BOX)))
        self.labels = [n for n in nodes if n.getRole() == pyatspi.ROLE_LABEL]

    @staticmethod
    def page_nodes(nodes):
        """The pages, named after their tabs, in order."""
        return [n for n in nodes if n.getRole() == pyatspi.ROLE_PANEL and n.name.startswith("Страница ")]

    @staticmethod
    def all(node, role):
        return [n for n in descendants(node) if n.getRole() == role]

    def only(self, node, role):
        found = self.all(node, role)
        assert len(found) == 1, f"{len(found)} nodes of role {role}"
        return found[0]

    def front(self):
        """The number of the page in front, or None."""
        for n, page in enumerate(self.pages):
            if has_state(page, pyatspi.STATE_SHOWING):
                return n + 1
        return None

    def focused(self):
        """The focused node among the controls the tests look at, or None."""
        candidates = [self.tab_row] + self.confirm + list(self.entries.values()) + list(self.ticks.values())
        candidates += [o for options in self.options.values() for o in options]
        for node in candidates:
            if has_state(node, pyatspi.STATE_FOCUSED):
                return node
        return None

    def text(self, page):
        node = self.entries[page]
        return node.queryText().getText(0, -1)

    def verdict(self):
        """The bottom panel's caption."""
        for label in self.labels:
            name = label.name
            if "!!!" in name:
                return name
        return ""

    def dialog(self):
        for i in range(self.app.childCount):
            node = self.app.getChildAtIndex(i)
            if node is not None and node.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
                return node
        return None

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
        try:
            _, errors = self.process.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            _, errors = self.process.communicate()
        return errors
