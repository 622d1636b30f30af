#!/usr/bin/python3
"""Drives the running quiz the way a screen reader sees it, through AT-SPI.

Usage: atspi_test.py PROGRAM. Run under a session bus and an X server (dbus-run-session,
xvfb-run). Exits 77 when pyatspi is missing, so CTest reports a skip."""

import os
import subprocess
import sys

# The AT-SPI client and its helpers are the real-session tests' own; it exits 77 when missing.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "session"))
from answerkey import Key  # noqa: E402
from realsession import CONFIRM, GLib, Quiz, descendants, has_state, pump, pyatspi, wait_for  # noqa: E402

END_MESSAGE = "КОНЕЦ ТЕСТИРОВАНИЯ!!!"
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)
    return condition


def by_role(node, role):
    return [n for n in descendants(node) if n.getRole() == role]


def note(condition, what):
    """A gap worth knowing about that the toolkit, not the program, decides."""
    if not condition:
        print("NOTE " + what)


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = names.index("Press") if "Press" in names else 0
    return action.doAction(index)


def quiz_application(process):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == process.pid and by_role(app, pyatspi.ROLE_PAGE_TAB):
                return app
        except GLib.Error:
            pass  # an application that went away while we looked
    return None


def main():
    program = sys.argv[1]
    key = Key(program)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    process = subprocess.Popen([program], env=env, stderr=subprocess.PIPE, text=True)
    try:
        return run(process, key)
    finally:
        process.terminate()
        try:
            _, errors = process.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            _, errors = process.communicate()
        if errors.strip():
            print("program's own messages:\n" + errors)


def run(process, key):
    events = []

    def on_event(event):
        events.append((event.type, event.source_name if hasattr(event, "source_name") else "",
                       str(event.any_data)))

    pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name",
                                           "object:announcement", "object:state-changed:showing",
                                           "window:create")
    debug = os.environ.get("ATSPI_TEST_DEBUG")
    if debug:
        pyatspi.Registry.registerEventListener(lambda e: print("event", e.type, e.source.name if e.source else "", e.detail1, e.any_data), "object", "window")

    app = wait_for(lambda: quiz_application(process), 20)
    if not check(app is not None, "the program shows up on the accessibility bus with its tabs"):
        return 1

    tabs = by_role(app, pyatspi.ROLE_PAGE_TAB)
    tab_names = [f"Страница {n}" for n in key.pages]
    check([t.name for t in tabs] == tab_names,
          f"the tabs are named {tab_names[0]} .. {tab_names[-1]}: {[t.name for t in tabs]}")

    # The pages, in tab order, are panels named by their number and question; the stack that
    # holds them says nothing of its own.
    pages = Quiz.page_nodes(descendants(app))
    check(len(pages) == key.page_count, f"the page area holds a named page per tab: {len(pages)}")
    check(not by_role(app, pyatspi.ROLE_LAYERED_PANE), "no unnamed layered pane is left to be spoken")
    if len(pages) == key.page_count:
        check(pages[0].name == "Страница 1: Исключите пункт, который не является транспортным средством:",
              f"page 1 is named by its number and question: {pages[0].name!r}")
    if len(pages) != 10:
        return 1

    buttons = [by_role(page, pyatspi.ROLE_PUSH_BUTTON) for page in pages]
    check(all([b.name for b in page_buttons] == [CONFIRM] for page_buttons in buttons),
          f"every page has one confirm button named {CONFIRM!r}")

    images = [by_role(page, pyatspi.ROLE_IMAGE) for page in pages]
    names = [[i.name for i in page_images] for page_images in images]
    counts = [len(n) for n in names]
    check(counts == [1, 6, 1, 6, 1, 3, 3, 9, 8, 0], f"the pictures are exposed page by page: {counts}")
    every = [n for page in names for n in page]
    check(all(n.strip() for n in every), "every picture has an accessible name")
    check(len(set(every)) == len(every), "no two pictures share a name")

    # Where the pictures carry the question, their names must carry what the answer needs.
    lowered = [[n.lower() for n in page] for page in names]
    check(any("будильник" in n for n in lowered[1]), f"page 2 names the alarm clock: {names[1]}")
    for page, last in ((7, 3), (8, 9)):
        numbers = sorted(int(d) for n in names[page - 1] for d in n if d.isdigit())
        check(numbers == list(range(1, last + 1)),
              f"page {page} names each picture by its number tag once: {names[page - 1]}")
    for number, stem in ((3, "лампоч"), (5, "книг"), (7, "роз")):
        check(any(f"{number}:" in n and stem in n for n in lowered[7]), f"page 8: picture {number} is the {stem}...")

    note(any(has_state(t, pyatspi.STATE_SELECTED) for t in tabs), "no tab reports the selected state")
    entries = [n for page in pages for n in by_role(page, pyatspi.ROLE_TEXT)]
    note(all(e.name for e in entries), "entry boxes have no accessible name of their own")

    # Page 1 answered right through the accessible actions: the option, then the confirm button.
    options = by_role(pages[0], pyatspi.ROLE_RADIO_BUTTON)
    right = [o for o in options if o.name == key.right_option(1)[1]]
    if check(len(right) == 1, f"page 1 offers {key.right_option(1)[1]!r}"):
        press(right[0])
        check(wait_for(lambda: has_state(right[0], pyatspi.STATE_CHECKED), 5) is not None,
              "the right option is checked through its action")
    check(press(buttons[0][0]), "page 1's confirm button takes the press action")
    # Qt 6.4 marks no tab as selected, so the page in front is the one that is showing.
    check(wait_for(lambda: has_state(pages[1], pyatspi.STATE_SHOWING) and
                   not has_state(pages[0], pyatspi.STATE_SHOWING), 5) is not None,
          "confirming page 1 brings page 2 to the front")
    check(wait_for(lambda: not has_state(pages[0], pyatspi.STATE_ENABLED) or
                   not has_state(pages[0], pyatspi.STATE_SENSITIVE), 5) is not None,
          "page 1 is locked once confirmed")

    # Straight to the last page by its tab, and confirmed unanswered: one point in all.
    press(tabs[-1])
    check(wait_for(lambda: has_state(pages[-1], pyatspi.STATE_SHOWING), 5) is not None,
          "the last tab brings the last page to the front")
    check(press(buttons[-1][0]), "the last page's confirm button takes the press action")

    dialog = wait_for(lambda: [n for n in descendants(app)
                               if n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)], 10)
    check(bool(dialog), "the end message opens as a dialog")
    if dialog:
        texts = [n.name for n in descendants(dialog[0])] + \
                [n.queryText().getText(0, -1) for n in descendants(dialog[0])
                 if n.getRole() == pyatspi.ROLE_LABEL and "Text" in pyatspi.listInterfaces(n)]
        check(END_MESSAGE in texts, f"the dialog says {END_MESSAGE!r}: {texts}")
        ok = [b for b in by_role(dialog[0], pyatspi.ROLE_PUSH_BUTTON)]
        check(len(ok) == 1, f"the end message has one button: {[b.name for b in ok]}")

    verdict = "ПЛОХО!!! 1"
    labels = [n for n in by_role(app, pyatspi.ROLE_LABEL) if n.name == verdict]
    check(len(labels) == 1, f"the verdict panel reads {verdict!r}")
    pump(0.5)
    spoken = [e for e in events if verdict in e[2] or e[0].startswith("object:announcement")]
    check(bool(spoken), f"the verdict is announced to the client: {spoken or events[-10:]}")
    rules = [n for n in by_role(app, pyatspi.ROLE_LABEL) if "Обработка результатов." in n.name]
    check(len(rules) == 1 and has_state(rules[0], pyatspi.STATE_SHOWING),
          "the scoring rules are on view after the end")

    if dialog and ok:
        press(ok[0])
        check(wait_for(lambda: not [n for n in descendants(app) if n.getRole() in
                                    (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)], 5) is not None,
              "the end message closes through its button")
    check(process.poll() is None, "the program is still running after the end message")

    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
