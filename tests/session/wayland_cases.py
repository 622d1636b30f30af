"""The quiz under a Wayland compositor run headless: GNOME Shell and KWin, each on a virtual
screen, the quiz native on Wayland and through the compositor's Xwayland.

Native Wayland clients take no input from xdotool. GNOME Shell's own remote-desktop interface
(org.gnome.Mutter.RemoteDesktop) types keys into them; its pointer needs a screen-cast stream
(PipeWire), which a headless session here has not, so native attempts are by keyboard alone and
answer nothing. KWin 5.27 has no such interface: its native client is only started and looked at.
Through Xwayland, the X11 cases run as on any X window manager."""

import glob
import os
import re
import shutil
import subprocess

from realsession import SCREEN, Display, descendants, has_state, pump, pyatspi, stop, wait_for
import desktop_cases

RETURN, ESCAPE, TAB, CONTROL, SHIFT = 0xff0d, 0xff1b, 0xff09, 0xffe3, 0xffe1


class Unavailable(Exception):
    """The compositor cannot run here: it ended before it was up."""


class Compositor:
    def __init__(self, kind):
        self.kind = kind
        self.runtime = os.environ["XDG_RUNTIME_DIR"]
        self.log_path = os.path.join(self.runtime, f"{kind}.log")
        self.env = dict(os.environ)
        self.keyboard = None
        log = open(self.log_path, "w")
        if kind == "gnome-shell":
            # The shell asks logind on the system bus at start; the session's own bus stands in.
            env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=os.environ["DBUS_SESSION_BUS_ADDRESS"])
            self.process = subprocess.Popen(["gnome-shell", "--headless", "--wayland", "--virtual-monitor",
                                             f"{SCREEN[0]}x{SCREEN[1]}"], env=env, stdout=log, stderr=subprocess.STDOUT)
            found = wait_for(lambda: re.search(r"Using public X11 display (:\d+)", self.log())
                             or self.process.poll() is not None, 60)
            if self.process.poll() is not None:
                raise Unavailable(f"GNOME Shell ended at start:\n{self.log()[-1500:]}")
            if not found:
                raise RuntimeError(f"GNOME Shell did not start:\n{self.log()[-2000:]}")
            auth = wait_for(lambda: glob.glob(os.path.join(self.runtime, ".mutter-Xwaylandauth*")), 10)
            self.env.update(WAYLAND_DISPLAY="wayland-0", DISPLAY=found.group(1), XAUTHORITY=auth[0] if auth else "")
            self.keyboard = RemoteKeyboard()
            # The shell starts in its overview, where no window takes the focus; once it is up,
            # Escape leaves it, as a pupil would.
            wait_for(lambda: self.overview() is True, 30)
            self.keyboard.press(ESCAPE)
            if not wait_for(lambda: self.overview() is False, 30):
                raise RuntimeError("GNOME Shell stays in its overview")
        else:
            command = ["kwin_wayland", "--virtual", "--xwayland", "--socket", "wayland-0",
                       "--width", str(SCREEN[0]), "--height", str(SCREEN[1]),
                       "sh -c 'env > \"$XDG_RUNTIME_DIR/kwin-env\"'"]
            try:
                self.process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT)
            except PermissionError:
                # The installed binary carries a file capability (cap_sys_resource) that a
                # container without it in its bounding set refuses to execute; a copy has none.
                copy = os.path.join(self.runtime, "bin")
                os.makedirs(copy, exist_ok=True)
                shutil.copy("/usr/bin/kwin_wayland", copy)
                self.process = subprocess.Popen([os.path.join(copy, "kwin_wayland")] + command[1:],
                                                stdout=log, stderr=subprocess.STDOUT)
            env_file = os.path.join(self.runtime, "kwin-env")
            if not wait_for(lambda: (os.path.exists(env_file) and "DISPLAY=" in open(env_file).read())
                            or self.process.poll() is not None, 60):
                raise RuntimeError(f"KWin did not start:\n{self.log()[-2000:]}")
            if self.process.poll() is not None:
                raise Unavailable(f"KWin ended at start:\n{self.log()[-1500:]}")
            seen = dict(line.split("=", 1) for line in open(env_file).read().splitlines() if "=" in line)
            self.env.update(WAYLAND_DISPLAY=seen.get("WAYLAND_DISPLAY", "wayland-0"), DISPLAY=seen["DISPLAY"],
                            XAUTHORITY=seen.get("XAUTHORITY", ""))

    def overview(self):
        from gi.repository import Gio, GLib
        try:
            reply = Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(
                "org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", ("org.gnome.Shell", "OverviewActive")), None, 0, 5000, None)
            return reply.unpack()[0]
        except GLib.Error:
            return None

    def log(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def close(self):
        stop(self.process)


class RemoteKeyboard:
    """Keys pressed through GNOME's remote-desktop session, as a remote helper's would be."""

    def __init__(self):
        from gi.repository import Gio, GLib
        self.GLib = GLib
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        reply = wait_for(lambda: self._call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
                                            "CreateSession", None, "(o)"), 30)
        self.session = reply.unpack()[0]
        self._call(self.session, "org.gnome.Mutter.RemoteDesktop.Session", "Start", None)

    def _call(self, path, interface, method, args, reply=None):
        try:
            return self.bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, interface, method, args,
                                      self.GLib.VariantType(reply) if reply else None, 0, 5000, None)
        except self.GLib.Error:
            return None

    def key(self, symbol, pressed):
        self._call(self.session, "org.gnome.Mutter.RemoteDesktop.Session", "NotifyKeyboardKeysym",
                   self.GLib.Variant("(ub)", (symbol, pressed)))

    def press(self, *symbols):
        """A chord: each key down in order, then up in reverse."""
        for symbol in symbols:
            self.key(symbol, True)
        for symbol in reversed(symbols):
            self.key(symbol, False)
        pump(0.05)


def native(compositor, program, check, name):
    """The quiz as a Wayland client: shown, titled, sized, focused; by keyboard where keys reach it."""
    env = dict(compositor.env, QT_QPA_PLATFORM="wayland", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("DISPLAY", None)
    process = subprocess.Popen([program], env=env, stderr=subprocess.PIPE, text=True)
    try:
        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            desktop.clear_cache()
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                try:
                    if app and app.get_process_id() == process.pid and app.childCount:
                        return app
                except Exception:
                    continue
            return None
        app = wait_for(find, 60)
        if not check(app is not None, f"{name}: the quiz shows on Wayland"):
            return
        frame = app.getChildAtIndex(0)
        check(frame.name == desktop_cases.CAPTION, f"{name}: the window's title is its caption: {frame.name!r}")
        box = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        # The place is the compositor's; the client (Qt draws its own frame here) holds the whole
        # designed area without scroll bars and the frame keeps the designed outer size.
        check(817 <= box.width <= desktop_cases.OUTER[2] and 681 <= box.height <= desktop_cases.OUTER[3],
              f"{name}: the window holds the designed 817 x 681 area within the designed outer size: "
              f"{box.width} x {box.height} (its place on the screen is the compositor's: Wayland tells no client)")
        active = wait_for(lambda: has_state(frame, pyatspi.STATE_ACTIVE), 15) is not None
        nodes = list(descendants(frame))
        tab_row = [n for n in nodes if n.getRole() == pyatspi.ROLE_PAGE_TAB_LIST][0]
        check(active and wait_for(lambda: has_state(tab_row, pyatspi.STATE_FOCUSED), 15) is not None,
              f"{name}: the compositor makes the window active at start, the focus on the tab row")
        keys = compositor.keyboard
        if keys is None:
            print(f"SKIP {name}: no means here to give a native Wayland client keys or clicks "
                  f"(KWin 5.27 has no remote-desktop or EIS interface, xdotool reaches X clients only)", flush=True)
            return
        pages = [n for n in nodes if n.getRole() == pyatspi.ROLE_PANEL and n.name.startswith("Страница ")]

        def front():
            return next((n + 1 for n, p in enumerate(pages) if has_state(p, pyatspi.STATE_SHOWING)), None)
        keys.press(CONTROL, TAB)
        wait_for(lambda: front() == 2, 15)
        keys.press(CONTROL, SHIFT, TAB)
        check(wait_for(lambda: front() == 1, 15) is not None and has_state(tab_row, pyatspi.STATE_FOCUSED),
              f"{name}: Ctrl+Tab then Ctrl+Shift+Tab from the tab row: page {front()}, the focus still there")
        for page in range(1, len(pages) + 1):
            keys.press(RETURN)
            if not wait_for(lambda: not has_state(pages[page - 1], pyatspi.STATE_SENSITIVE), 15):
                break

        def dialog():
            return next((app.getChildAtIndex(i) for i in range(app.childCount)
                         if app.getChildAtIndex(i).getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)), None)
        message = wait_for(dialog, 15)
        locked = [n + 1 for n, p in enumerate(pages) if not has_state(p, pyatspi.STATE_SENSITIVE)]
        check(message is not None and len(locked) == len(pages),
              f"{name}: ten Enter presses confirm the ten pages ({locked}) and bring the end message")
        if message is None:
            return
        title = desktop_cases.application_title(program)
        check(message.name == title, f"{name}: the end message is captioned with the application title: {message.name!r}")
        verdict = [n.name for n in descendants(frame) if n.getRole() == pyatspi.ROLE_LABEL and "!!!" in n.name]
        check(verdict == ["ПЛОХО!!! 0"], f"{name}: the verdict of ten empty answers is in the panel: {verdict}")
        keys.press(RETURN)
        check(wait_for(lambda: dialog() is None, 15) is not None, f"{name}: Enter closes the end message")
    finally:
        stop(process)


def run(program, check, kind, play, frame_check, shots=None):
    compositor = Compositor(kind)
    try:
        native(compositor, program, check, f"{kind}, Wayland")
        # Through Xwayland the X11 cases run as they are, on the compositor's own X window manager.
        os.environ["XAUTHORITY"] = compositor.env["XAUTHORITY"]
        display = Display(existing=compositor.env["DISPLAY"])
        display.run("setxkbmap", "-layout", "ru")
        desktop_cases.run(display, program, check, f"{kind}-xwayland", play, frame_check, shots)
    finally:
        compositor.close()
