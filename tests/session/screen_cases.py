"""What reaches the screen and the screen reader: the covered rules, the confirm glyph, the boxes
the controls report, and the end message's place and owner."""

from realsession import SCREEN, Quiz, extents, has_state, pump, pyatspi, wait_for

ACTIVE_CAPTION = (153, 180, 209)


def rules_label(quiz):
    return [label for label in quiz.labels if "Обработка результатов." in label.name][0]


def tab_row_band(quiz):
    """The page area's strip from its top edge to the foot of the tab row, in screen pixels."""
    x, y, w, h = extents(quiz.tab_row)
    px, py, pw, ph = extents(quiz.pages[quiz.front() - 1])
    return px - 4, y - 3, pw + 8, (y + h) - (y - 3)


def count(picture, box, colour):
    x0, y0, w, h = box
    return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if picture.pixel(x, y) == colour)


def confirm_glyph_spacing(picture, button):
    """Columns of the tick's green ink and of the caption's dark ink inside the button."""
    x0, y0, w, h = button
    green, dark = [], []
    for x in range(x0 + 3, x0 + w - 3):
        column = [picture.pixel(x, y) for y in range(y0 + 3, y0 + h - 3)]
        if any(g > 100 and r < 90 and b < 90 for r, g, b in column):
            green.append(x)
        elif any(max(r, g, b) < 150 for r, g, b in column):  # the caption's edges are grey
            dark.append(x)
    return green, dark


def go(quiz, page):
    """Ctrl+Tab until `page` is in front: the tab row scrolls, so a tab is not always on screen."""
    for _ in quiz.key.pages:
        if quiz.front() == page:
            return
        before = quiz.front()
        quiz.display.key("ctrl+Tab")
        wait_for(lambda: quiz.front() != before, 15)


def run(display, program, check):
    d = display
    quiz = Quiz(d, program)

    # The window reports itself as a frame; a page's question is its name, which a screen reader
    # says on entering it, and its entry box does not repeat it.
    check(quiz.frame.getRole() == pyatspi.ROLE_FRAME and quiz.frame.name == "Тестирование №1",
          f"the window is a frame named after its caption: {quiz.frame.getRoleName()} {quiz.frame.name!r}")
    check(quiz.pages[1].name == "Страница 2: Что лишнее? Введите в поле ввода.", f"page 2 is named by its question: {quiz.pages[1].name!r}")
    descriptions = [quiz.entries[p].description for p in sorted(quiz.entries)]
    check(not any(descriptions), f"the five entry boxes do not repeat their page's question: {descriptions}")

    # The rules label is neither seen nor read before the end.
    rules = rules_label(quiz)
    check(not has_state(rules, pyatspi.STATE_SHOWING) and not has_state(rules, pyatspi.STATE_VISIBLE),
          "the scoring rules are not showing to a screen reader before the end")
    strays = []
    for page in quiz.key.pages:
        if page > 1:
            d.key("ctrl+Tab")
            wait_for(lambda: quiz.front() == page, 15)
        pump(0.2)
        band = tab_row_band(quiz)
        found = count(d.screenshot(), band, ACTIVE_CAPTION)
        if found:
            strays.append((page, found))
    check(not strays, f"no pixel of the rules' colour around the tab row on any page: {strays}")

    # The confirm glyph: 4 pixels, then the caption; the pair centred in the button.
    go(quiz, 1)
    button = extents(quiz.confirm[0])
    wait_for(lambda: all(confirm_glyph_spacing(d.screenshot(), button)), 15)  # painted
    green, dark = confirm_glyph_spacing(d.screenshot(), button)
    if check(green and dark, f"the confirm button shows a green tick and a dark caption: {len(green)}, {len(dark)} columns"):
        text_start = min(x for x in dark if x > max(green))
        gap = text_start - max(green) - 1
        # The tick's ink fills its 18-pixel picture, and the caption's first ink is at its pen position.
        check(gap == 4, f"4 pixels between the tick and the caption: {gap}")
        left = min(green) - button[0]
        right = button[0] + button[2] - 1 - max(dark)
        check(abs(left - right) <= 2, f"the tick and caption stand centred: {left} px left, {right} px right")

    # Tick boxes and options report the boxes they occupy, and react anywhere in them.
    go(quiz, 10)
    px, py, _, _ = extents(quiz.pages[9])
    box = extents(quiz.ticks[7])
    check(box == (px + 8, py + 72, 249, 49), f"CheckBox7 reports its box {box} (page at {px},{py})")
    d.click(box[0] + 245, box[1] + 3)
    check(wait_for(lambda: has_state(quiz.ticks[7], pyatspi.STATE_CHECKED), 15) is not None,
          "a click in the far corner of CheckBox7's box ticks it")
    go(quiz, 5)
    px, py, _, _ = extents(quiz.pages[4])
    option = extents(quiz.options[5][1])
    check(option[0] == px + 16 and option[2] == 311 and py + 72 < option[1] < py + 72 + 361,
          f"page 5's second option reports its box: {option}")
    d.click(option[0] + option[2] - 3, option[1] + option[3] - 3)
    check(wait_for(lambda: has_state(quiz.options[5][1], pyatspi.STATE_CHECKED), 15) is not None,
          "a click in the far corner of the option's box chooses it")

    # The end: the rules on view, the message centred on the screen, owned by the window.
    go(quiz, 10)
    d.click_node(quiz.confirm[9])
    dialog = wait_for(quiz.dialog, 10)
    check(dialog is not None, "the end message opens")
    check(wait_for(lambda: has_state(rules, pyatspi.STATE_SHOWING), 15) is not None,
          "after the end the scoring rules are showing")
    x, y, w, h, _ = d.geometry(quiz.window)
    check(wait_for(lambda: count(d.screenshot(), (x + 40, y + 16, 757, 200), ACTIVE_CAPTION) > 757 * 100, 15),
          "after the end the rules' colour fills their place")
    ids = [i for i in d.output("xdotool", "search", "--onlyvisible", "--pid", str(quiz.process.pid)).split()]
    boxes = [int(i) for i in ids if int(i) != quiz.window]
    if check(len(boxes) == 1, f"one more window, the end message: {boxes}"):
        message = boxes[0]
        wait_for(lambda: d.frame_extents(message), 15)

        def placed():
            left, right, top, bottom = d.frame_extents(message)
            mx, my, mw, mh, state = d.geometry(message)
            outer = (mx - left, my - top, mw + left + right, mh + top + bottom)
            return outer, (outer[0] + outer[2] / 2, outer[1] + outer[3] / 2)

        # The box is framed, then moves to its centre; on a busy machine that takes a moment.
        wait_for(lambda: all(abs(c - s / 2) <= 1 for c, s in zip(placed()[1], SCREEN)), 10)
        outer, centre = placed()
        check(abs(centre[0] - SCREEN[0] / 2) <= 1 and abs(centre[1] - SCREEN[1] / 2) <= 1,
              f"the end message with its frame {outer} is centred on the screen: centre {centre}")
        transient = d.prop(message, "WM_TRANSIENT_FOR")
        check(hex(quiz.window) in transient, f"the end message is transient for the main window: {transient.strip()}")
        # Minimising the message hides the window with it, and bringing the window back brings the
        # message back: it is never lost behind a window that will not answer.
        d.run("xdotool", "windowminimize", str(message))
        wait_for(lambda: d.geometry(message)[4] != "IsViewable", 3)
        states = (d.geometry(message)[4], d.geometry(quiz.window)[4])
        check(states[0] == states[1], f"the end message is minimised only with its window: {states}")
        d.run("xdotool", "windowactivate", str(quiz.window))
        wait_for(lambda: d.geometry(message)[4] == "IsViewable", 15)
        states = (d.geometry(message)[4], d.geometry(quiz.window)[4])
        check(states == ("IsViewable", "IsViewable"), f"restoring the window restores the end message: {states}")
        d.key("Return")
        check(wait_for(lambda: quiz.dialog() is None, 15) is not None, "Enter closes the end message")
        check(quiz.verdict() == "ПЛОХО!!! 1", f"the verdict after ticking one true statement: {quiz.verdict()!r}")
        d.key("alt+F4")
        try:
            quiz.process.wait(10)
        except Exception:
            pass
        check(quiz.process.poll() is not None, "Alt+F4 then closes the window and ends the program")
    errors = quiz.close()
    if errors.strip():
        print("program's own messages:\n" + errors)
