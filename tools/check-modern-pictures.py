#!/usr/bin/env python3
"""Checks what a browser of today makes of a slimmed site's next-generation files: every page below
DIR is loaded in headless Chromium (Debian's `chromium`), and every IMG inside a <picture> element
must show a WebP or AVIF file that loaded, at the same natural width and height as the file its SRC
names. Prints a line per picture; exit 1 if any picture fails, or if no page offers any picture;
exit 77 (skipped) when chromium is not installed.

    check-modern-pictures.py DIR"""
import html
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

PAGE = (".htm", ".html")

# Loads each IMG's own file a second time, plainly, before the page's load event (which waits for
# it), and hands over what the browser chose and the sizes of both.
PROBE = b"""<script>
const fallbacks = [...document.images].map(img => {
  const plain = new Image();
  plain.src = img.getAttribute('src') || '';
  plain.hidden = true;
  document.body.appendChild(plain);
  return [img, plain];
});
addEventListener('load', () => {
  const seen = fallbacks.map(([img, plain]) => ({
    inPicture: !!img.parentElement && img.parentElement.tagName === 'PICTURE',
    chosen: img.currentSrc, width: img.naturalWidth, height: img.naturalHeight,
    fallbackWidth: plain.naturalWidth, fallbackHeight: plain.naturalHeight}));
  document.body.setAttribute('data-kestrim-seen', JSON.stringify(seen));
});</script>"""


def seen_on(page: Path):
    probe = page.with_name(".kestrim-probe-" + page.name)
    probe.write_bytes(page.read_bytes() + PROBE)
    try:
        dom = subprocess.run(["chromium", "--headless=new", "--no-sandbox", "--disable-gpu",
                              "--allow-file-access-from-files", "--virtual-time-budget=15000",
                              "--dump-dom", probe.as_uri()],
                             capture_output=True, text=True, timeout=180).stdout
    finally:
        probe.unlink(missing_ok=True)
    found = re.search(r'data-kestrim-seen="([^"]*)"', dom)
    if not found:
        raise RuntimeError(f"{page}: the page did not load in Chromium")
    return json.loads(html.unescape(found.group(1)))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    if shutil.which("chromium") is None:
        print("chromium is not installed: skipped")
        return 77
    root = Path(sys.argv[1]).resolve()
    offered = failed = 0
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if not name.lower().endswith(PAGE) or name.startswith(".kestrim-probe-"):
                continue
            page = Path(folder) / name
            if b"<picture" not in page.read_bytes().lower():
                continue  # nothing offered here (the savings report, a page without pictures)
            for img in seen_on(page):
                if not img["inPicture"]:
                    continue
                offered += 1
                modern = img["chosen"].lower().endswith((".webp", ".avif"))
                same = (img["width"], img["height"]) == (img["fallbackWidth"], img["fallbackHeight"])
                ok = modern and same and img["width"] > 0
                failed += not ok
                print(f"{'ok' if ok else 'FAILED'}\t{page.relative_to(root)}\t{img['chosen']}\t"
                      f"{img['width']}x{img['height']} (fallback {img['fallbackWidth']}x{img['fallbackHeight']})")
    if offered == 0:
        print("no page offers a next-generation file")
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
