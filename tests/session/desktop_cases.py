"""What a desktop's window manager decides for the quiz: the window's place, size, frame, title and
icon, where the focus is at start and after each confirm, Enter and Ctrl+Tab, and the end message's
place, stacking, modality and frame; with a whole attempt by keyboard and one by mouse, each on a
fresh program, which the checks share."""

import ctypes
import os
import re
import subprocess

from realsession import SCREEN, Quiz, has_state, pump, pyatspi, wait_for

CAPTION = "Тестирование №1"
OUTER = (220, 124, 837, 734)  # the window's designed place and size, frame included
ACTIVE_CAPTION = (153, 180, 209)
SKY_BLUE = (166, 202, 240)
# Managers that offer minimising on any dialog, whatever its hints say: openbox lets no hint remove
# it, and KWin decides it for a dialog by whether its main window shows, never by _MOTIF_WM_HINTS.
# Minimising the message then takes the window with it.
KEEP_MINIMISE = {"openbox", "kwin"}
# KWin maps the message's frame at the screen's origin and only then places it, whatever the
# window asks; there the first place after that mapping is where it put the box first.
FRAMES_AT_ORIGIN_FIRST = {"kwin", "kwin-xwayland"}
KWIN_MOVES_LATER = FRAMES_AT_ORIGIN_FIRST


def application_title(program):
    """The title the program gives itself: its file name cut before the first dot, the first
    character as it is and the rest in lower case."""
    name = os.path.basename(program).split(".")[0]
    return name[:1] + name[1:].lower()


def outer_box(display, window):
    left, right, top, bottom = display.frame_extents(window) or (0, 0, 0, 0)
    x, y, w, h, _ = display.geometry(window)
    return x - left, y - top, w + left + right, h + top + bottom


def work_area(display):
    out = display.output("xprop", "-root", "_NET_WORKAREA").decode()
    if "=" not in out:
        return (0, 0) + SCREEN
    return tuple(int(v) for v in out.split("=")[1].split(",")[:4])


def root_child(display, window):
    """The window's frame: its ancestor just below the root (the window itself where none)."""
    root = int(display.output("xwininfo", "-root").decode().split("Window id: ")[1].split()[0], 16)
    while True:
        tree = display.output("xwininfo", "-tree", "-id", str(window)).decode()
        parent = int(tree.split("Parent window id: ")[1].split()[0], 16)
        if parent == root:
            return window
        window = parent


class StructureLog:
    """Every window the root gets, with where it was when mapped and each move after, as the X
    server reports them (xev on the root): where a window manager put a window first, and how
    often it moved it after that."""

    def __init__(self, display):
        self.path = os.path.join(os.environ.get("XDG_RUNTIME_DIR", "/tmp"), f"structure{display.name[1:]}.log")
        self.out = open(self.path, "w")
        self.process = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                                        env=display.env, stdout=self.out, stderr=subprocess.DEVNULL)

    def close(self):
        self.process.terminate()
        self.process.wait()
        self.out.close()

    def placements(self, frame):
        """The frame's top-left corner when first mapped, then at each move after it."""
        with open(self.path) as log:
            blocks = log.read().split("\n\n")
        where, mapped = None, []
        for block in blocks:
            kind = block.strip().split(" ", 1)[0]
            ids = re.findall(r"window (0x[0-9a-f]+)", block)
            if len(ids) < 2 or int(ids[1], 16) != frame:
                continue
            at = re.search(r"\((-?\d+),(-?\d+)\)", block)
            if kind in ("CreateNotify", "ConfigureNotify") and at:
                where = (int(at.group(1)), int(at.group(2)))
                if mapped and where != mapped[-1]:
                    mapped.append(where)
            elif kind == "MapNotify" and not mapped and where:
                mapped.append(where)
        return mapped


def shot(display, folder, name):
    """The screen to look at; a rootless X server (Xwayland) has none."""
    if folder and "xwayland" not in name:
        display.run("import", "-window", "root", os.path.join(folder, name))


def focused_is(quiz, expected):
    return wait_for(lambda: quiz.focused() == expected, 15) is not None or quiz.focused() == expected


def start(display, program, check, wm, how):
    quiz = Quiz(display, program)
    d = display
    check(quiz.activated and d.active_window() == quiz.window,
          f"{wm}, {how}: the window manager makes the window active at start")
    check(focused_is(quiz, quiz.tab_row), f"{wm}, {how}: at start the focus is on the tab row")
    return quiz


def window_checks(quiz, check, wm, program):
    d = quiz.display
    outer = outer_box(d, quiz.window)
    check(outer == OUTER, f"{wm}: the window with its frame {d.frame_extents(quiz.window)} is at its designed place "
                          f"and size {OUTER}: {outer}")
    name = d.prop(quiz.window, "_NET_WM_NAME")
    check(f'"{CAPTION}"' in name, f"{wm}: the window's title is its caption: {name.strip()}")
    # What a panel's window list (libwnck: MATE's, Xfce's, GNOME Flashback's) labels the window's
    # button with; its tooltip is the caption.
    icon_name = d.prop(quiz.window, "_NET_WM_ICON_NAME")
    title = application_title(program)
    check(f'"{title}"' in icon_name,
          f"{wm}: a taskbar's label, the window's icon name, is the application title {title!r}: {icon_name.strip()}")
    icon = d.prop(quiz.window, "_NET_WM_ICON")
    check("Icon (32 x 32)" in icon, f"{wm}: the window carries the 32 x 32 icon: {icon.splitlines()[0][:60]}")
    # Ctrl+Tab from the tab row, and back, keep the focus there.
    d.key("ctrl+Tab")
    wait_for(lambda: quiz.front() == 2, 15)
    d.key("ctrl+shift+Tab")
    wait_for(lambda: quiz.front() == 1, 15)
    check(quiz.front() == 1 and focused_is(quiz, quiz.tab_row),
          f"{wm}: Ctrl+Tab then Ctrl+Shift+Tab from the tab row: page {quiz.front()}, the focus on the tab row")


def after_confirms(quiz, check, wm, how):
    """After each confirm the focus stays on the tab row if it was there, and is on no control if
    it was on one of the page's (the page took it away)."""
    wrong = []

    def confirmed(page, before):
        expected = quiz.tab_row if before == quiz.tab_row else None
        if not focused_is(quiz, expected):
            wrong.append((page, "tab row" if expected else "nothing", quiz.focused() and quiz.focused().name))

    def report():
        check(not wrong, f"{wm}, {how}: after each confirm the focus is where the confirm left it: {wrong or 'all nine'}")
    return confirmed, report


def end_checks(quiz, check, wm, log, shots, program):
    d = quiz.display
    ids = wait_for(lambda: [int(i) for i in d.output("xdotool", "search", "--onlyvisible", "--pid",
                                                      str(quiz.process.pid)).split() if int(i) != quiz.window], 15)
    if not check(ids and len(ids) == 1, f"{wm}: the end message is one window of its own: {ids}"):
        return
    message = ids[0]
    wait_for(lambda: d.frame_extents(message), 15)

    # Centred on the screen's work area, the screen less the panels, as message boxes are.
    ax, ay, aw, ah = work_area(d)
    middle = (ax + aw / 2, ay + ah / 2)

    def centre():
        x, y, w, h = outer_box(d, message)
        return x + w / 2, y + h / 2

    def centred(at=None):
        return all(abs(c - m) <= 1 for c, m in zip(at or centre(), middle))
    wait_for(centred, 10)
    outer = outer_box(d, message)
    # Where the manager first mapped the box, from its frame's moves and the box's place in it.
    frame = root_child(d, message)
    placements = log.placements(frame)
    if wm in FRAMES_AT_ORIGIN_FIRST and len(placements) > 1 and placements[0][:2] == (0, 0):
        placements = placements[1:]
    settled_frame = placements[-1] if placements else None
    first = None
    if settled_frame:
        first = (outer[0] + placements[0][0] - settled_frame[0], outer[1] + placements[0][1] - settled_frame[1])
    first_centre = first and (first[0] + outer[2] / 2, first[1] + outer[3] / 2)
    settled = centred()
    if not settled and wm in KWIN_MOVES_LATER and first_centre is not None and centred(first_centre):
        # Placed centred, then moved by KWin itself, by half the box's size down and right: seen
        # now and then on a busy machine, before and after the box asked for its frame's corner.
        print(f"KNOWN {wm}: the end message, placed centred, was moved after by the manager to {outer[:2]}",
              flush=True)
        settled = True
    check(settled, f"{wm}: the end message with its frame {outer} settles centred on the work area "
                   f"{(ax, ay, aw, ah)}: centre {centre()}")
    print(f"     {wm}: the end message was first mapped with its frame at {first} (centre {first_centre}), "
          f"then moved {max(len(placements) - 1, 0)} time(s), to {outer[:2]}", flush=True)
    check(first_centre is not None and centred(first_centre),
          f"{wm}: the end message is centred on the work area when first mapped: centre {first_centre}")

    title = application_title(program)
    name = d.prop(message, "_NET_WM_NAME")
    check(f'"{title}"' in name, f"{wm}: the end message is captioned with the application title {title!r}: {name.strip()}")
    transient = d.prop(message, "WM_TRANSIENT_FOR")
    state = d.prop(message, "_NET_WM_STATE")
    check(hex(quiz.window) in transient and "_NET_WM_STATE_MODAL" in state,
          f"{wm}: the end message is modal and transient for the window: {transient.strip()}; {state.strip()}")

    def above():
        stacking = d.output("xprop", "-root", "_NET_CLIENT_LIST_STACKING").decode().split("#")[-1]
        order = [int(v, 16) for v in stacking.replace(",", " ").split()]
        return quiz.window in order and message in order and order.index(message) > order.index(quiz.window)
    check(wait_for(above, 5), f"{wm}: the end message stacks above the window")
    shot(d, shots, f"{wm}-end.png")

    # The window is blocked: a click on it leaves the message up and in front, and the keys go on
    # to the message (the Enter that closes it below). Some managers then call the window active.
    x, y, w, h, _ = d.geometry(quiz.window)
    d.click(x + 60, y + 40)
    pump(0.5)
    wait_for(lambda: above() and d.active_window() == message, 5)
    check(above() and quiz.dialog() is not None,
          f"{wm}: a click on the window leaves the end message up and above it (the manager calls "
          f"{'the message' if d.active_window() == message else 'the window'} active)")

    if "xwayland" in wm:
        return  # the compositor keeps every window's pixels, and a rootless X server shows none
    # Covered for a moment by another window and uncovered, the blocked window paints its rules
    # and verdict again (where the window manager composites, it keeps them itself).
    def window_pixels():
        picture = d.screenshot()
        mx, my, mw, mh = outer_box(d, message)
        return [picture.pixel(px, py) for py in range(y, y + h, 7) for px in range(x, x + w, 7)
                if not (mx <= px < mx + mw and my <= py < my + mh)]
    before = window_pixels()
    covered = cover(d, (x, y, w, h), lambda: d.screenshot().pixel(x + w // 2, y + h - 20) == (0, 0, 0))
    repainted = wait_for(lambda: window_pixels() == before, 15)
    check(covered and repainted and quiz.dialog() is not None,
          f"{wm}: covered (shown covered: {covered}) and uncovered, the blocked window repaints as it was, "
          f"the message still up")
    check(ACTIVE_CAPTION in before and SKY_BLUE in before, f"{wm}: the window showed the rules and the sky-blue panel")


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong), ("cursor", ctypes.c_ulong)]


def cover(display, box, shown):
    """Maps a black window over `box` that no window manager handles, until `shown()`, then
    destroys it. Returns whether it was seen."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XCreateWindow.restype = ctypes.c_ulong
    x11.XCreateWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_uint, ctypes.c_void_p,
                                  ctypes.c_ulong, ctypes.POINTER(_WindowAttributes)]
    for name in ("XMapRaised", "XDestroyWindow"):
        getattr(x11, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    for name in ("XSync", "XCloseDisplay"):
        getattr(x11, name).argtypes = [ctypes.c_void_p] + ([ctypes.c_int] if name == "XSync" else [])
    connection = x11.XOpenDisplay(display.name.encode())
    attributes = _WindowAttributes(background_pixel=0, override_redirect=1)
    copy_from_parent, back_pixel, override = 0, 1 << 1, 1 << 9
    window = x11.XCreateWindow(connection, x11.XDefaultRootWindow(connection), *box, 0, copy_from_parent,
                               1, None, back_pixel | override, ctypes.byref(attributes))
    x11.XMapRaised(connection, window)
    x11.XSync(connection, 0)
    seen = wait_for(shown, 10) is not None
    x11.XDestroyWindow(connection, window)
    x11.XSync(connection, 0)
    x11.XCloseDisplay(connection)
    return seen


def run(display, program, check, wm, play, frame_check, shots=None):
    """`play` plays a whole attempt up to the end message; `frame_check` checks the message's frame."""
    d = display
    if shots:
        os.makedirs(shots, exist_ok=True)
    full_marks = None

    quiz = start(d, program, check, wm, "keyboard")
    try:
        full_marks = quiz.key.full_marks_verdict
        window_checks(quiz, check, wm, program)
        shot(d, shots, f"{wm}-window.png")
        # Page 1 answered, then confirmed by Enter from the tab row: the focus stays there, and
        # Ctrl+Tab works at once.
        right = quiz.options[1][quiz.key.right_option(1)[0]]
        d.click_node(right)
        wait_for(lambda: has_state(right, pyatspi.STATE_CHECKED), 15)
        d.click_node(quiz.tabs[0])
        wait_for(lambda: quiz.focused() == quiz.tab_row, 15)
        d.key("Return")
        wait_for(lambda: quiz.front() == 2, 15)
        check(quiz.front() == 2 and focused_is(quiz, quiz.tab_row),
              f"{wm}: Enter on the tab row confirms page 1 and leaves the focus there: page {quiz.front()}")
        d.key("ctrl+Tab")
        wait_for(lambda: quiz.front() == 3, 15)
        d.key("ctrl+shift+Tab")
        check(wait_for(lambda: quiz.front() == 2, 15) is not None, f"{wm}: and Ctrl+Tab works at once: page {quiz.front()}")
        confirmed, report = after_confirms(quiz, check, wm, "keyboard")
        log = StructureLog(d)
        try:
            play(quiz, True, confirmed)
            report()
            check(quiz.verdict() == full_marks, f"{wm}: the whole attempt by keyboard ends {quiz.verdict()!r}")
            end_checks(quiz, check, wm, log, shots, program)
            frame_check(quiz, check, wm)
        finally:
            log.close()
        d.key("Return")
        check(wait_for(lambda: quiz.dialog() is None, 15) is not None, f"{wm}: Enter closes the end message")
    finally:
        quiz.close()

    quiz = start(d, program, check, wm, "mouse")
    try:
        confirmed, report = after_confirms(quiz, check, wm, "mouse")
        play(quiz, False, confirmed)
        report()
        check(quiz.verdict() == full_marks, f"{wm}: the whole attempt by mouse ends {quiz.verdict()!r}")
        d.key("Return")
        check(wait_for(lambda: quiz.dialog() is None, 15) is not None, f"{wm}: Enter closes the end message")
    finally:
        quiz.close()
