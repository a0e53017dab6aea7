#!/usr/bin/env python3
"""Checks a slimmed site: every local reference of every page and stylesheet below DIR must name an
existing file, with DIR taken as the site's own directory (a path from the root, "/img/a.gif",
starts at DIR). Checked: SRC, LOWSRC, DYNSRC, BACKGROUND, HREF, DATA, POSTER, USEMAP, SRCSET, CODE
and ARCHIVE (under CODEBASE), PARAM values that look like file names, META refresh URLs, and url()
and @import in STYLE attributes, <style> blocks and stylesheets. Markup inside comments is not
checked. The query and fragment are cut off; remote, mail, script and data references are skipped.

With --site ORIGINAL (the index directory the output was made from), a broken reference whose file
is missing in the original site as well is listed apart as "already broken", and a reference that
climbs out of DIR is checked where it lands beside the original site (the save tree replaces the
site's directory). Without it such references are listed apart as "outside" and not checked.

Prints the broken references; exit 1 if any."""
import argparse
import os
import re
import sys
from html.parser import HTMLParser
from urllib.parse import unquote

PAGE = (".htm", ".html", ".shtml", ".shtm", ".xhtml", ".xht")
PLAIN = {"src", "lowsrc", "dynsrc", "background", "href", "data", "poster", "usemap", "longdesc"}
REMOTE = re.compile(r"^(?:[a-z][a-z0-9+.-]*:|//|\\\\)", re.I)
CSS_URL = re.compile(r"""url\(\s*(?:"([^"]*)"|'([^']*)'|([^)]*))\s*\)""", re.I)
CSS_IMPORT = re.compile(r"""@import\s+(?:"([^"]*)"|'([^']*)')""", re.I)
FILE_NAME = re.compile(r"^[^\s]+\.[a-z0-9]{1,5}$", re.I)


def css_references(text):
    for pattern in (CSS_URL, CSS_IMPORT):
        for match in pattern.finditer(text):
            yield next(v for v in match.groups() if v is not None).strip()


class References(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.found = []
        self.codebase = ""
        self.in_style = False

    def handle_starttag(self, tag, attrs):
        attrs = [(name, value or "") for name, value in attrs]
        if tag in ("applet", "object"):
            self.codebase = next((v for n, v in attrs if n == "codebase"), "")
        applet_files = []
        for name, value in attrs:
            if name in PLAIN:
                self.found.append(value)
            elif name == "style":
                self.found.extend(css_references(value))
            elif name == "srcset":
                self.found.extend(piece.split()[0] for piece in value.split(",") if piece.split())
            elif name == "content" and tag == "meta" and "url=" in value.lower():
                self.found.append(value[value.lower().index("url=") + 4:])
            elif name == "code" and tag == "applet":
                applet_files.append(value if value.lower().endswith(".class") else value.replace(".", "/") + ".class")
            elif name == "archive":
                applet_files.extend(v for v in re.split(r"[,\s]+", value) if v)
            elif name == "value" and tag == "param":
                applet_files.extend(v.strip() for v in value.split(",") if FILE_NAME.match(v.strip()))
        base = self.codebase.strip()
        if base and not base.endswith("/"):
            base += "/"
        self.found.extend(base + f for f in applet_files)
        if tag == "style":
            self.in_style = True

    def handle_endtag(self, tag):
        if tag in ("applet", "object"):
            self.codebase = ""
        if tag == "style":
            self.in_style = False

    def handle_data(self, data):
        if self.in_style:
            self.found.extend(css_references(data))


def references(path):
    text = open(path, encoding="latin-1").read()
    if path.lower().endswith(".css"):
        return list(css_references(text))
    parser = References()
    parser.feed(text)
    parser.close()
    return parser.found


def local_part(value):
    value = value.strip()
    if not value or REMOTE.match(value) or any(ord(c) < 32 for c in value):
        return ""
    return re.split(r"[?#]", value, maxsplit=1)[0]


def check(root, site):
    root = os.path.abspath(root)
    broken, already, outside = [], [], []
    for folder, _, files in os.walk(root):
        for name in files:
            if not name.lower().endswith(PAGE + (".css",)):
                continue
            page = os.path.join(folder, name)
            for value in references(page):
                part = unquote(local_part(value).replace("\\", "/"))
                if not part:
                    continue
                base = root if part.startswith("/") else folder
                target = os.path.normpath(os.path.join(base, part.lstrip("/")))
                inside = target == root or target.startswith(root + os.sep)
                if inside and os.path.exists(target):
                    continue
                if not site:
                    (broken if inside else outside).append((page, value))
                    continue
                original = os.path.normpath(os.path.join(site, os.path.relpath(target, root)))
                if not inside and os.path.exists(original):
                    continue
                (broken if os.path.exists(original) else already).append((page, value))
    return broken, already, outside


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("dir")
    parser.add_argument("--site", help="the original index directory")
    args = parser.parse_args()
    broken, already, outside = check(args.dir, args.site and os.path.abspath(args.site))
    for label, items in (("already broken in the original", already), ("outside, not checked", outside)):
        for page, value in items:
            print(f"{label}: {page}: {value}")
    for page, value in broken:
        print(f"{page}: {value}")
    print(f"{len(broken)} broken references ({len(already)} already broken in the original, "
          f"{len(outside)} outside)")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
