#!/usr/bin/python3
"""Opens page 2's entry box context menu with a right click, as a pupil would, and reads its
entries back through AT-SPI: they must be Qt's Russian strings.

Usage: contextmenu_check.py COMMAND... Run on an X server and a session bus (DISPLAY and
DBUS_SESSION_BUS_ADDRESS set); COMMAND may be a chroot running the installed program. Exits 77
when pyatspi or xdotool is missing."""

import os
import subprocess
import sys

# The AT-SPI client and its helpers are the real-session tests' own; it exits 77 when missing.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "session"))
from realsession import GLib, centre, descendants, need, pyatspi, wait_for  # noqa: E402

EXPECTED = ["Отменить действие", "Повторить действие", "Вырезать", "Копировать", "Вставить", "Удалить",
            "Выделить всё"]


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    desktop.clear_cache()
    for i in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid and app.childCount:
                return app
        except GLib.Error:
            pass  # a program that went away while we looked
    return None


def by_role(node, role):
    return [n for n in descendants(node) if n.getRole() == role]


def click(x, y, button):
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button)], check=True)


def entries_of(menu):
    """A menu's entries without & marks and shortcuts."""
    return [item.name.split("\t")[0].replace("&", "") for item in by_role(menu, pyatspi.ROLE_MENU_ITEM)]


def run(process):
    app = wait_for(lambda: application(process.pid), 60)
    if not app:
        print(f"FAIL the program did not show up on the accessibility bus (exit status: {process.poll()})")
        return 1
    tabs = wait_for(lambda: len(by_role(app, pyatspi.ROLE_PAGE_TAB)) == 10 and by_role(app, pyatspi.ROLE_PAGE_TAB), 20)
    if not tabs:
        print("FAIL no row of ten page tabs")
        return 1
    # The tabs report their place once the window is mapped.
    wait_for(lambda: tabs[1].queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width > 0, 20)
    click(*centre(tabs[1]), 1)
    # Page 2's entry box is the one entry box on screen once its page is in front.
    shown = wait_for(lambda: [n for n in by_role(app, pyatspi.ROLE_TEXT) if n.getState().contains(pyatspi.STATE_SHOWING)], 10)
    if not shown or len(shown) != 1:
        print(f"FAIL page 2 with its one entry box did not come to the front: {shown}")
        return 1
    entry = shown[0]
    # Qt lists no popup among the program's windows: the menu is reached, as a screen reader
    # reaches it, through its first entry taking the focus.
    focused = []

    def on_focus(event):
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_MENU_ITEM:
            focused.append(event.source)

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    click(*centre(entry), 3)
    # Until the menu is up, Down goes to the entry box, where it does nothing.
    entries = None
    for _ in range(10):
        subprocess.run(["xdotool", "key", "Down"], check=True)
        item = wait_for(lambda: focused and focused[-1], 1)
        if item:
            entries = entries_of(item.parent)
            break
    print(f"context menu of page 2's entry box: {entries}")
    if entries != EXPECTED:
        print(f"FAIL the context menu is not Qt's Russian one, {EXPECTED}")
        return 1
    print("ok   the entry box's context menu is in Russian")
    return 0


def main():
    need("xdotool")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    process = subprocess.Popen(sys.argv[1:], env=env, stderr=subprocess.PIPE, text=True)
    try:
        return run(process)
    finally:
        process.terminate()
        try:
            _, errors = process.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            _, errors = process.communicate()
        if errors.strip():
            print("program's own messages:\n" + errors)


if __name__ == "__main__":
    sys.exit(main())
