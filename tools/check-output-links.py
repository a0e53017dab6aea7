#!/usr/bin/env python3
"""Checks a slimmed site: every SRC, LOWSRC and BACKGROUND value of every page below DIR that
names a local file must resolve to an existing file. Prints the broken ones; exit 1 if any."""
import os
import re
import sys
from urllib.parse import unquote

ATTRIBUTE = re.compile(r'\b(?:src|lowsrc|background)\s*=\s*("([^"]*)"|\'([^\']*)\'|([^\s>]+))', re.I)
OUTSIDE = re.compile(r'^(?:[a-z][a-z0-9+.-]*:|//|#)', re.I)


def broken_links(root):
    for folder, _, files in os.walk(root):
        for name in files:
            if not name.lower().endswith((".htm", ".html")):
                continue
            page = os.path.join(folder, name)
            text = open(page, encoding="latin-1").read()
            for match in ATTRIBUTE.finditer(text):
                value = next(v for v in match.groups()[1:] if v is not None).strip()
                if not value or OUTSIDE.match(value) or value.lower().endswith((".htm", ".html")):
                    continue
                target = os.path.normpath(os.path.join(folder, unquote(value.split("?")[0].split("#")[0])))
                if not os.path.exists(target):
                    yield page, value


def main():
    if len(sys.argv) != 2:
        print("usage: check-output-links.py DIR", file=sys.stderr)
        return 2
    broken = list(broken_links(sys.argv[1]))
    for page, value in broken:
        print(f"{page}: {value}")
    print(f"{len(broken)} broken image references")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
