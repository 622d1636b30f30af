"""Where the focus goes when pages change, what a click on the tab row does, and which Enter
confirms: each case on a fresh program, driven by real clicks and keys."""

from realsession import Quiz, has_state, pump, pyatspi, wait_for


def focused_name(quiz):
    node = quiz.focused()
    if node is None:
        return "nothing"
    if node == quiz.tab_row:
        return "the tab row"
    for n, button in enumerate(quiz.confirm):
        if node == button:
            return f"page {n + 1}'s confirm button"
    for page, entry in quiz.entries.items():
        if node == entry:
            return f"page {page}'s entry box"
    for box, tick in quiz.ticks.items():
        if node == tick:
            return f"CheckBox{box}"
    for page, options in quiz.options.items():
        for n, option in enumerate(options):
            if node == option:
                return f"page {page}'s option {n}"
    return node.name


def settle(quiz, expected, seconds=15.0):
    """Waits for the focus to reach `expected` and reports where it is."""
    wait_for(lambda: focused_name(quiz) == expected, seconds)
    return focused_name(quiz)


def to_page(quiz, page):
    quiz.display.click_node(quiz.tabs[page - 1])
    wait_for(lambda: quiz.front() == page, 15)


def run(display, program, check):
    d = display

    # A page revisited by its tab: the focus goes to its first control, not the one it had.
    quiz = Quiz(d, program)
    to_page(quiz, 4)
    d.click_node(quiz.entries[4])
    wait_for(lambda: has_state(quiz.entries[4], pyatspi.STATE_FOCUSED), 15)
    d.type("х")
    wait_for(lambda: quiz.text(4) == "х", 15)
    to_page(quiz, 5)
    where = settle(quiz, "page 5's confirm button")
    check(where == "page 5's confirm button", f"a click on tab 5 from page 4's entry box focuses page 5's first control: {where}")
    to_page(quiz, 4)
    where = settle(quiz, "page 4's confirm button")
    check(where == "page 4's confirm button", f"back on page 4 by its tab, the focus is on BitBtn8: {where}")
    d.type("у")
    d.key("Tab")  # read once the focus has moved on, so the letter has been dealt with
    settle(quiz, "page 4's entry box")
    check(quiz.text(4) == "х", f"typing there leaves page 4's entry box as it was: {quiz.text(4)!r}")

    # The same through Ctrl+Tab and Ctrl+Shift+Tab.
    d.click_node(quiz.entries[4])
    wait_for(lambda: has_state(quiz.entries[4], pyatspi.STATE_FOCUSED), 15)
    d.key("ctrl+Tab")
    wait_for(lambda: quiz.front() == 5, 15)
    d.key("ctrl+shift+Tab")
    wait_for(lambda: quiz.front() == 4, 15)
    where = settle(quiz, "page 4's confirm button")
    check(quiz.front() == 4 and where == "page 4's confirm button",
          f"Ctrl+Tab then Ctrl+Shift+Tab from page 4's entry box: page {quiz.front()}, focus on {where}")

    # Page 1 with an option chosen: its first control is still BitBtn1.
    to_page(quiz, 1)
    d.click_node(quiz.options[1][0])
    wait_for(lambda: has_state(quiz.options[1][0], pyatspi.STATE_CHECKED), 15)
    d.key("ctrl+Tab")
    where = settle(quiz, "page 2's entry box")
    check(where == "page 2's entry box", f"Ctrl+Tab from page 1's chosen option focuses Edit1: {where}")
    d.key("ctrl+shift+Tab")
    where = settle(quiz, "page 1's confirm button")
    check(where == "page 1's confirm button", f"Ctrl+Shift+Tab back to page 1 focuses BitBtn1, not the option: {where}")

    # From the tab row the focus stays on the tab row.
    d.click_node(quiz.tabs[0])
    where = settle(quiz, "the tab row")
    check(where == "the tab row", f"a click on the current tab while a control has the focus focuses the tab row: {where}")
    d.key("ctrl+Tab")
    wait_for(lambda: quiz.front() == 2, 15)
    check(quiz.front() == 2 and focused_name(quiz) == "the tab row",
          f"Ctrl+Tab from the tab row: page {quiz.front()}, focus on {focused_name(quiz)}")
    to_page(quiz, 3)
    check(quiz.front() == 3 and settle(quiz, "the tab row") == "the tab row",
          f"a click on another tab from the tab row keeps the focus there: {focused_name(quiz)}")
    quiz.close()

    # After a confirm by mouse the focus rests on the window; a click on the tab row takes it there.
    quiz = Quiz(d, program)
    d.click_node(quiz.confirm[0])
    wait_for(lambda: quiz.front() == 2, 15)
    where = settle(quiz, "nothing")
    check(quiz.front() == 2 and where == "nothing", f"a mouse confirm of page 1 leaves no control focused: {where}")
    d.key("ctrl+Tab")
    pump(0.5)
    check(quiz.front() == 2, f"Ctrl+Tab with the focus on the window does nothing: page {quiz.front()}")
    d.click_node(quiz.tabs[1])
    where = settle(quiz, "the tab row")
    check(where == "the tab row", f"a click on the current tab focuses the tab row: {where}")
    d.key("Right")
    wait_for(lambda: quiz.front() == 3, 15)
    check(quiz.front() == 3, f"Right on the tab row brings page 3 to the front: page {quiz.front()}")
    d.key("ctrl+Tab")
    wait_for(lambda: quiz.front() == 4, 15)
    check(quiz.front() == 4, f"then Ctrl+Tab brings page 4: page {quiz.front()}")

    # A locked page brought to the front from a control of another page: the focus goes to the tab row.
    to_page(quiz, 2)
    d.click_node(quiz.entries[2])
    wait_for(lambda: has_state(quiz.entries[2], pyatspi.STATE_FOCUSED), 15)
    d.key("ctrl+shift+Tab")
    wait_for(lambda: quiz.front() == 1, 15)
    where = settle(quiz, "the tab row")
    check(quiz.front() == 1 and where == "the tab row",
          f"Ctrl+Shift+Tab from Edit1 to the locked page 1: page {quiz.front()}, focus on {where}")
    # ... and so does a click on a tab from a control.
    to_page(quiz, 2)
    d.click_node(quiz.entries[2])
    wait_for(lambda: has_state(quiz.entries[2], pyatspi.STATE_FOCUSED), 15)
    to_page(quiz, 1)
    where = settle(quiz, "the tab row")
    check(where == "the tab row", f"a click on the locked page's tab from Edit1 focuses the tab row: {where}")
    quiz.close()

    # Enter with Super (Meta) confirms; with Shift, Ctrl or Alt it does not.
    quiz = Quiz(d, program)
    to_page(quiz, 2)
    d.click_node(quiz.entries[2])
    wait_for(lambda: has_state(quiz.entries[2], pyatspi.STATE_FOCUSED), 15)
    for modifier in ("shift", "ctrl", "alt"):
        d.key(f"{modifier}+Return")
    pump(0.5)
    check(has_state(quiz.pages[1], pyatspi.STATE_SENSITIVE) and quiz.front() == 2,
          "Shift, Ctrl or Alt with Enter confirms nothing")
    d.key("super+Return")
    wait_for(lambda: quiz.front() == 3, 15)
    check(not has_state(quiz.pages[1], pyatspi.STATE_SENSITIVE) and quiz.front() == 3,
          f"Super+Enter in Edit1 confirms page 2: page {quiz.front()} in front")
    # and on a focused confirm button, too
    d.click_node(quiz.tabs[2])
    wait_for(lambda: focused_name(quiz) == "the tab row", 15)
    d.key("Tab")
    wait_for(lambda: focused_name(quiz) == "page 3's confirm button", 15)
    d.key("super+Return")
    wait_for(lambda: quiz.front() == 4, 15)
    check(quiz.front() == 4, f"Super+Enter on BitBtn3 confirms page 3: page {quiz.front()} in front")
    quiz.close()
