"""The answer key as the program scores it, printed by the tests' keydump tool: the scenarios
play these answers instead of writing them out again.

The tool is the one CMake names in QUIZ_KEYDUMP; run by hand from a build tree, the one built
beside the program."""

import json
import os
import subprocess


def tool(program):
    named = os.environ.get("QUIZ_KEYDUMP")
    if named:
        return named
    return os.path.join(os.path.dirname(os.path.abspath(program)), os.pardir, "tests", "session", "keydump")


class Key:
    def __init__(self, program):
        printed = subprocess.run([tool(program)], stdout=subprocess.PIPE, check=True, text=True).stdout
        key = json.loads(printed)
        self.page_count = key["pageCount"]
        self.pages = range(1, self.page_count + 1)
        self.full_marks = key["fullMarks"]
        self.full_marks_verdict = key["fullMarksVerdict"]
        self.entries = {entry["page"]: entry for entry in key["pages"]}

    def kind(self, page):
        return self.entries[page]["kind"]

    def right_option(self, page):
        """The index of the right option and its text."""
        entry = self.entries[page]
        return entry["rightIndex"], entry["options"][entry["rightIndex"]]

    def right_text(self, page):
        """The first text the page accepts."""
        return self.entries[page]["accepted"][0]

    def boxes(self, page, weight=None):
        """The N of each CheckBoxN on a statements page, in the key's order; those of one weight if given."""
        return [s["box"] for s in self.entries[page]["statements"] if weight is None or s["weight"] == weight]
