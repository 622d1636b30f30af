"""What a pupil meets beyond the answers: double clicks and a held Enter, the tab row's scrolling
and the wheel over it, the entry boxes' edge, the end message's frame under two window managers,
and the window on dense screens."""

import subprocess
import time

from realsession import SCREEN, Display, Quiz, extents, has_state, pump, pyatspi, wait_for

SKY_BLUE = (166, 202, 240)
# The standard palette's 3-D colours, as the classic sunken edge uses them.
DARK, SHADOW, LIGHT, MIDLIGHT = (106, 104, 100), (0, 0, 0), (255, 255, 255), (233, 231, 227)
# _MOTIF_WM_HINTS bits
MWM_FUNC_RESIZE, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE = 2, 8, 16
MWM_DECOR_RESIZEH, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 4, 32, 64


def locked(quiz, page):
    return not has_state(quiz.pages[page - 1], pyatspi.STATE_SENSITIVE)


def locked_pages(quiz):
    return [p for p in quiz.key.pages if locked(quiz, p)]


def enter_presses(quiz, presses):
    """Separate Enter presses, each let go at the moment of the next press: X then gives the
    release and the next press one timestamp, as a remote desktop's batched input does."""
    steps = ["keydown", "Return"]
    for _ in range(presses - 1):
        steps += ["sleep", "0.05", "keyup", "--delay", "0", "Return", "keydown", "--delay", "0", "Return"]
    quiz.display.run("xdotool", *steps, "sleep", "0.05", "keyup", "Return")


def hold_enter(quiz, seconds=1.5):
    """Enter held down: X repeats it every few hundredths of a second after the first 0.66 s."""
    quiz.display.run("xdotool", "keydown", "Return")
    time.sleep(seconds)
    quiz.display.run("xdotool", "keyup", "Return")


def to_page(quiz, page):
    quiz.display.click_node(quiz.tabs[page - 1])
    wait_for(lambda: quiz.front() == page, 15)


def arrows(quiz):
    """The row's arrows, beside it in the page area."""
    nodes = Quiz.all(quiz.tab_row.parent, pyatspi.ROLE_PUSH_BUTTON)
    by_name = {n.name: n for n in nodes}
    return by_name.get("Предыдущие вкладки"), by_name.get("Следующие вкладки")


def row_left(quiz):
    """Where the row shows from: the page area's left edge, inside which a scrolled row is slid."""
    return extents(quiz.tab_row.parent)[0]


def tab_row_view(quiz):
    """The tabs as the row shows them: (first whole tab, any tab cut at the left edge, whether the
    current tab is whole), from the boxes the tabs report and the arrows' place."""
    row_x = row_left(quiz)
    left_arrow, _ = arrows(quiz)
    arrows_x = extents(left_arrow)[0] if left_arrow and has_state(left_arrow, pyatspi.STATE_SHOWING) else None
    boxes = [extents(tab) for tab in quiz.tabs]
    first = next(n for n, (x, _, w, _) in enumerate(boxes) if x >= row_x)
    cut = [n + 1 for n, (x, _, w, _) in enumerate(boxes) if x < row_x < x + w]
    x, _, w, _ = boxes[quiz.front() - 1]
    current_whole = x >= row_x and (arrows_x is None or x + w <= arrows_x)
    return first + 1, cut, current_whole


def check_tab_row(quiz, check, how, current_shown=True):
    """The arrows scroll the row without selecting: the current tab may then be out of view."""
    pump(0.3)
    first, cut, current_whole = tab_row_view(quiz)
    check(not cut and (current_whole or not current_shown),
          f"{how}: page {quiz.front()} in front, the row starts with whole tab {first}, tabs cut at its left: {cut}, "
          f"the current tab whole: {current_whole}")
    # The left-most visible tab shows its own light left edge, not a torn one.
    x, y, w, h = extents(quiz.tabs[first - 1])
    picture = quiz.display.screenshot()
    edge = [[picture.pixel(x + dx, y + h // 2 + dy) for dx in range(3)] for dy in (-3, 0, 3)]
    check(all(LIGHT in row for row in edge), f"{how}: tab {first}'s left edge is whole: {edge}")
    return first


def end_message(quiz):
    display = quiz.display
    ids = [int(i) for i in display.output("xdotool", "search", "--onlyvisible", "--pid", str(quiz.process.pid)).split()]
    boxes = [i for i in ids if i != quiz.window]
    return boxes[0] if len(boxes) == 1 else None


def allowed_actions(display, window):
    out = display.prop(window, "_NET_WM_ALLOWED_ACTIONS")
    return {a.strip().replace("_NET_WM_ACTION_", "") for a in out.split("=", 1)[1].split(",")} if "=" in out else set()


def motif_hints(display, window):
    out = display.prop(window, "_MOTIF_WM_HINTS")
    if "=" not in out:
        return None
    return [int(v, 16) for v in out.split("=", 1)[1].split(",")]


def finish_by_enter(quiz, check, how):
    """An Enter press per page in quick succession, each a separate press: every page is confirmed."""
    quiz.display.run("xdotool", "key", "--delay", "40", *["Return"] * quiz.key.page_count)
    message = wait_for(quiz.dialog, 15)
    check(message is not None and all(locked(quiz, p) for p in quiz.key.pages),
          f"{how}: quick Enter presses, one per page, confirm every page and bring the end message: "
          f"{[p for p in quiz.key.pages if not locked(quiz, p)]} left open")
    return message


def check_end_frame(quiz, check, wm, minimise_stays):
    d = quiz.display
    message = wait_for(lambda: end_message(quiz), 15)
    if not check(message is not None, f"{wm}: the end message is a window of its own"):
        return
    wait_for(lambda: d.frame_extents(message) and allowed_actions(d, message), 15)
    pump(0.5)
    actions = allowed_actions(d, message)
    hints = motif_hints(d, message)
    offered = {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"} & actions
    if not minimise_stays:
        offered |= {"MINIMIZE"} & actions
    check("CLOSE" in actions and not offered,
          f"{wm}: the end message's fixed dialog frame offers closing, and no resizing, maximising"
          f"{'' if minimise_stays else ' or minimising'}: {sorted(actions)}")
    check(hints is not None and not hints[1] & (MWM_FUNC_RESIZE | MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE)
          and not hints[2] & (MWM_DECOR_RESIZEH | MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE),
          f"{wm}: the end message asks for no resizing, resize handles, minimising or maximising: {hints}")


def run(display, program, check):
    d = display

    # The wheel over the tab row leaves the page in front as it is: Ctrl+Tab after it, from the
    # tab row, then brings the next page, or the previous one with Shift.
    quiz = Quiz(d, program)
    x, y, w, h = extents(quiz.tab_row)
    d.run("xdotool", "mousemove", "--sync", str(x + w // 3), str(y + h // 2), "click", "--repeat", "3", "--delay", "80", "5")
    d.key("ctrl+Tab")
    wait_for(lambda: quiz.front() == 2, 15)
    check(quiz.front() == 2, f"the wheel turned down over the tab row leaves page 1 in front: Ctrl+Tab after it brings page {quiz.front()}")
    d.run("xdotool", "mousemove", "--sync", str(x + w // 3), str(y + h // 2), "click", "--repeat", "3", "--delay", "80", "4")
    d.key("ctrl+shift+Tab")
    wait_for(lambda: quiz.front() == 1, 15)
    check(quiz.front() == 1, f"the wheel turned up over the tab row leaves page 2 in front: Ctrl+Shift+Tab after it brings page {quiz.front()}")

    # The tab row scrolls by whole tabs: by the arrow keys from the tab row, seven times Right
    # from page 1 and on to the last page, by its arrows and by clicks on its tabs.
    to_page(quiz, 1)
    wait_for(lambda: has_state(quiz.tab_row, pyatspi.STATE_FOCUSED), 15)
    for page in quiz.key.pages[1:]:
        d.key("Right")
        wait_for(lambda: quiz.front() == page, 15)
        if page >= 8:
            check_tab_row(quiz, check, f"Right to page {page}")
    left_arrow, right_arrow = arrows(quiz)
    first = tab_row_view(quiz)[0]
    d.click_node(left_arrow)
    wait_for(lambda: tab_row_view(quiz)[0] == first - 1, 5)
    now = check_tab_row(quiz, check, "a click on the left arrow", current_shown=False)
    check(now == first - 1 and quiz.front() == quiz.key.page_count,
          f"the left arrow scrolls the row by one tab and leaves the page: tab {first} to {now}, page {quiz.front()}")
    d.click_node(right_arrow)
    wait_for(lambda: tab_row_view(quiz)[0] == first, 5)
    check(tab_row_view(quiz)[0] == first, f"the right arrow scrolls it back by one tab: {tab_row_view(quiz)[0]}")
    for _ in range(6):
        d.click_node(left_arrow)
        pump(0.15)
    check_tab_row(quiz, check, "six clicks on the left arrow", current_shown=False)
    visible = [n + 1 for n, tab in enumerate(quiz.tabs) if extents(tab)[0] >= row_left(quiz)]
    last_shown = max(n for n in visible if extents(quiz.tabs[n - 1])[0] < extents(left_arrow)[0])
    d.click_node(quiz.tabs[last_shown - 1])
    wait_for(lambda: quiz.front() == last_shown, 15)
    check_tab_row(quiz, check, f"a click on tab {last_shown}, cut by the arrows")

    # An entry box's sunken edge: dark grey and black above and left, white and the light 3-D
    # grey below and right.
    to_page(quiz, 2)
    pump(0.3)
    x, y, w, h = extents(quiz.entries[2])
    picture = d.screenshot()
    mx, my = x + w // 2, y + h // 2
    edge = {"top": [picture.pixel(mx, y + k) for k in (0, 1)], "left": [picture.pixel(x + k, my) for k in (0, 1)],
            "bottom": [picture.pixel(mx, y + h - 1 - k) for k in (0, 1)],
            "right": [picture.pixel(x + w - 1 - k, my) for k in (0, 1)]}
    expected = {"top": [DARK, SHADOW], "left": [DARK, SHADOW], "bottom": [LIGHT, MIDLIGHT], "right": [LIGHT, MIDLIGHT]}
    check(edge == expected, f"Edit1's sunken edge, outer and inner line on each side: {edge}")

    # A double click on page 2's confirm button confirms page 2 only; page 3's button, which
    # comes to the same place, is pressed by a later single click. Should the machine be so busy
    # that the two clicks reach X further apart than a double click, they are two clicks.
    started = time.monotonic()
    d.run("xdotool", "mousemove", "--sync", *map(str, centre_of(quiz.confirm[1])), "click", "--repeat", "2", "--delay", "40", "1")
    double = time.monotonic() - started < 0.3
    wait_for(lambda: locked(quiz, 2), 15)
    pump(0.6)  # past the double-click time
    d.click_node(quiz.confirm[2])
    expected = [2, 3] if double else [2, 3, 4]
    wait_for(lambda: locked_pages(quiz) == expected, 15)
    check(locked_pages(quiz) == expected and quiz.front() == expected[-1] + 1,
          f"a double click confirms page 2 and leaves page 3 to a later single click"
          f"{'' if double else ' (the clicks took over 0.3 s: two clicks)'}: pages locked {locked_pages(quiz)}, "
          f"page {quiz.front()} in front")

    # Enter held down for a second and a half confirms the page in front, and no further page:
    # a separate Enter after it confirms the next one.
    page = quiz.front()
    hold_enter(quiz)
    wait_for(lambda: locked(quiz, page), 15)
    d.key("Return")
    wait_for(lambda: locked(quiz, page + 1), 15)
    check(locked_pages(quiz) == expected + [page, page + 1] and quiz.front() == page + 2,
          f"Enter held down confirms page {page} only and a separate Enter then page {page + 1}: "
          f"pages locked {locked_pages(quiz)}, page {quiz.front()} in front")
    quiz.close()

    # Ten separate Enter presses, each let go at the moment of the next, confirm the ten pages.
    quiz = Quiz(d, program)
    enter_presses(quiz, quiz.key.page_count)
    message = wait_for(quiz.dialog, 15)
    check(message is not None and locked_pages(quiz) == list(quiz.key.pages),
          f"ten Enter presses, each let go at the moment of the next, confirm the ten pages and bring "
          f"the end message: pages locked {locked_pages(quiz)}")
    quiz.close()

    # Enter held on page 10 confirms it, and its repeats leave the end message up: a space bar
    # held down after them sinks the message's button (so every repeat has been read by then),
    # and the message is still there; a new Enter press then closes it.
    quiz = Quiz(d, program)
    last = quiz.key.page_count
    d.key(*["Return"] * (last - 1))
    wait_for(lambda: quiz.front() == last, 15)
    hold_enter(quiz)
    message = wait_for(quiz.dialog, 15)
    if check(message is not None and locked(quiz, last), "Enter held on page 10 confirms it and brings the end message"):
        button = wait_for(lambda: Quiz.all(message, pyatspi.ROLE_PUSH_BUTTON), 15)[0]
        d.run("xdotool", "keydown", "space")
        sunk = wait_for(lambda: has_state(button, pyatspi.STATE_PRESSED), 15)
        check(sunk and quiz.dialog() is not None,
              f"the held Enter's repeats leave the end message up: its button sunk by the space bar {bool(sunk)}, "
              f"the message up {quiz.dialog() is not None}")
        d.key("Return")
        closed = wait_for(lambda: quiz.dialog() is None, 15)
        d.run("xdotool", "keyup", "space")
        check(closed, "a new Enter press then closes the end message")
    quiz.close()

    # Quick Enter presses from the start, one per page, end the quiz; the end message's frame is fixed.
    quiz = Quiz(d, program)
    finish_by_enter(quiz, check, "openbox")
    # Openbox keeps minimising for every dialog (it lets no hint remove it; minimising the message
    # takes the window with it, as the screen cases show).
    check_end_frame(quiz, check, "openbox", minimise_stays=True)
    quiz.close()

    # On dense screens the scaled window stays inside the screen; at 1.5 the radio group's frame
    # is as wide beside its options as between them.
    for scale in ("1.5", "2"):
        quiz = Quiz(d, program, {"QT_SCALE_FACTOR": scale})
        wait_for(lambda: d.frame_extents(quiz.window), 10)
        pump(0.5)
        left, right, top, bottom = d.frame_extents(quiz.window)
        x, y, w, h, _ = d.geometry(quiz.window)
        outer = (x - left, y - top, x + w + right, y + h + bottom)
        check(outer[0] >= 0 and outer[1] >= 0 and outer[2] <= SCREEN[0] and outer[3] <= SCREEN[1],
              f"at scale {scale} the window with its frame {outer} lies inside the {SCREEN[0]}x{SCREEN[1]} screen")
        if scale == "1.5":
            check_group_edge(quiz, check, float(scale))
        quiz.close()


def centre_of(node):
    x, y, w, h = extents(node)
    return x + w // 2, y + h // 2


def check_group_edge(quiz, check, scale):
    """The width of the radio group's right edge, row by row, in device pixels."""
    groups = [n for n in Quiz.all(quiz.pages[0], pyatspi.ROLE_PANEL) if n.childCount == 5]
    if not check(len(groups) == 1, "page 1 has one radio group of five options"):
        return
    gx, gy, gw, gh = (round(v * scale) for v in extents(groups[0]))  # reported in logical pixels
    picture = quiz.display.screenshot()
    widths = {}
    for row in range(gy + 6, gy + gh - 6):
        # from the page's sky blue right of the group inwards: the frame's light line, then its shadow
        x = gx + gw + 2
        while x > gx + gw - 8 and picture.pixel(x, row) == SKY_BLUE:
            x -= 1
        while x > gx + gw - 8 and picture.pixel(x, row) == LIGHT:
            x -= 1
        shadow = 0
        while x > gx + gw - 8 and picture.pixel(x, row) not in (LIGHT, SKY_BLUE) and sum(picture.pixel(x, row)) < 400:
            shadow += 1
            x -= 1
        widths.setdefault(shadow, []).append(row)
    summary = {width: (rows[0], rows[-1], len(rows)) for width, rows in widths.items()}
    check(len(widths) == 1 and 0 not in widths,
          f"at scale {scale} the radio group's right edge has one shadow width down its height (width: first row, last row, rows): {summary}")


def run_frames(program, check):
    """The end message under a second window manager."""
    display = Display(wm="icewm")
    try:
        quiz = Quiz(display, program)
        finish_by_enter(quiz, check, "icewm")
        check_end_frame(quiz, check, "icewm", minimise_stays=False)
        quiz.close()
    finally:
        display.close()
