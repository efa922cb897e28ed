#!/usr/bin/env python3
"""Writes a pseudo-translation of every built-in text: a language file (UTF-16LE with BOM,
entries id="text") in which each text is about 40 % longer and carries accented letters, so
that a screenshot shows at once which label is clipped, overlapping or not taken from the
string lookup at all (an English text in the picture was never looked up).

    make_pseudo_language.py OUTPUT.lng [resources folder]

Mnemonics (&x), format specifiers (%s, %d ...), tabs before accelerators and line breaks are
kept, so the program accepts every text."""
import os
import re
import sys

ACCENTS = str.maketrans("aeiouAEIOUcnsyz", "àéîõüÀÉÎÕÜçñšýž")
ENTRY = re.compile(r'^\s*(\d+)\s*,\s*"((?:[^"]|"")*)"\s*$')
KEEP = re.compile(r'(%[-+ #0]*\d*(?:\.\d+)?[a-zA-Z]|\\[rnt\\]|&.|\t)')


def pseudo(text: str) -> str:
    if not text.strip():
        return text
    if "\\t" in text:  # an accelerator after the tab stays as it is
        head, tail = text.split("\\t", 1)
        return pseudo(head) + "\\t" + tail
    parts = KEEP.split(text)
    out = []
    for i, part in enumerate(parts):
        out.append(part if i % 2 else part.translate(ACCENTS))
    body = "".join(out)
    letters = sum(c.isalpha() for c in text)
    pad = "~" * max(1, (letters * 2 + 4) // 5)
    return "[" + body + " " + pad + "]"


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "..", "resources")
    entries = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".rc"):
            continue
        inside = False
        with open(os.path.join(folder, name), encoding="utf-8") as rc:
            for line in rc:
                stripped = line.strip()
                if stripped == "STRINGTABLE":
                    inside = True
                elif inside and stripped == "END":
                    inside = False
                elif inside:
                    match = ENTRY.match(line)
                    if match:
                        entries[int(match.group(1))] = match.group(2).replace('""', '"')
    lines = ['10001="300"']  # the version the program accepts
    for ident in sorted(entries):
        if ident == 10001:
            continue
        text = pseudo(entries[ident])[:200].replace('"', '\\"')
        lines.append('%d="%s"' % (ident, text))
    with open(sys.argv[1], "wb") as out:
        out.write(("\ufeff" + "\r\n".join(lines) + "\r\n").encode("utf-16-le"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
