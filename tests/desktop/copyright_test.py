#!/usr/bin/env python3
"""Checks that debian/copyright gives every built-in picture the licences its sources in
pictures/CREDITS carry: public domain where clip art went into it, CC-BY 4.0 where Twemoji did,
and the project's own licence for the rest. Usage: copyright_test.py SOURCE_DIR"""

import fnmatch
import re
import sys
from pathlib import Path

source = Path(sys.argv[1])
failures = []


def paragraphs(text):
    """The fields of each paragraph of a deb822 file, continuation lines joined."""
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, key = {}, None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and key:
                fields[key] += "\n" + line.strip()
            elif ":" in line:
                key, value = line.split(":", 1)
                fields[key] = value.strip()
        yield fields


def credits(text):
    """Each picture's credit entry in pictures/CREDITS, continuation lines included."""
    entries, current = {}, []
    for line in text.splitlines():
        heading = re.match(r"(Image\d+(?:, Image\d+)*)\s+(.*)", line)
        if heading:
            current = heading.group(1).split(", ")
            for name in current:
                entries[name] = heading.group(2)
        elif line.startswith(" ") and current:
            for name in current:
                entries[name] += " " + line.strip()
        else:
            current = []
    return entries


def needed_licences(entry):
    licences = {"Expat"}
    # Clip art is named by the collection or by its path under the collection's folder.
    if re.search(r"openclipart|\w/\w", entry):
        licences.add("public-domain")
    if "twemoji" in entry.lower():
        licences.add("CC-BY-4.0")
    return licences


stanzas = [p for p in paragraphs((source / "debian/copyright").read_text(encoding="utf-8")) if "Files" in p]
entries = credits((source / "pictures/CREDITS").read_text(encoding="utf-8"))
pictures = sorted(p.name for p in (source / "pictures").iterdir() if p.suffix in (".jpg", ".wmf"))
if not pictures:
    failures.append("no pictures found")

for picture in pictures:
    name = picture.split(".")[0]
    # As in the copyright format, the last paragraph whose patterns match decides.
    matching = [s for s in stanzas if any(fnmatch.fnmatchcase(f"pictures/{picture}", pattern)
                                          for pattern in s["Files"].split())]
    stanza = matching[-1] if matching else None
    if stanza is None or stanza["Files"].split() == ["*"]:
        failures.append(f"{picture}: no paragraph of debian/copyright of its own")
        continue
    if name not in entries:
        failures.append(f"{picture}: no entry in pictures/CREDITS")
        continue
    given = set(re.split(r"\s+(?:and|or)\s+", stanza["License"].splitlines()[0]))
    if given != needed_licences(entries[name]):
        failures.append(f"{picture}: debian/copyright says {sorted(given)}, pictures/CREDITS needs "
                        f"{sorted(needed_licences(entries[name]))}")
    if not re.search(rf"\b{name}\b", stanza.get("Comment", "")):
        failures.append(f"{picture}: its paragraph's comment does not say what it is made of")

for failure in failures:
    print("FAIL " + failure)
if failures:
    sys.exit(1)
print(f"{len(pictures)} pictures checked against debian/copyright")
