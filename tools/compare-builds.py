#!/usr/bin/env python3
"""Runs two builds of Kestrim on the same inputs and compares what they do: every file they leave
(content, byte for byte; not times), every line they print on standard output and standard error,
in order, and every exit code. For checking that a change of structure changes no behaviour.

  tools/compare-builds.py [--only TEXT] BUILD_A BUILD_B

Each BUILD is a build directory holding batch/kestrim-batch and, for the manual walk,
tools/walk-driver/kestrim-walk-script (a build without it skips the walk, with a note). The
inputs: the repository's sample-site/, Debian's dx manual (dx-doc, skipped when not installed), a
generated photo site and a hand-made site of awkward cases (the last two need cjpeg, from
libjpeg-turbo-progs). Each scenario runs on a fresh copy of its input at the same path, build A
first, then build B, so paths in messages agree. --only keeps the scenarios whose "input: name"
contains TEXT. Prints "same" or the differences for each; exit 0 when all are the same, 1 when
any differ, 2 for wrong arguments."""
import argparse
import difflib
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BATCH = "batch/kestrim-batch"
WALK = "tools/walk-driver/kestrim-walk-script"
DX_MANUALS = ["/usr/share/doc/dx-doc/html", "/usr/share/doc/dx/html"]
STEP_TIMEOUT = 900
MODERN = ["--progressive", "--lazy", "--fit", "--guard", "--report"]

# One scenario: a name and its steps, each the arguments of kestrim-batch, or of the walk driver
# after "walk". INDEX and ELSEWHERE stand for the copied index page and a directory beside the site,
# OPEN for the input's opening flags (--all, or what suits the input).
SCENARIOS = [
    ("list", [["list", "INDEX"]]),
    ("list --all", [["list", "--all", "INDEX"]]),
    ("slim", [["slim", "OPEN", "INDEX"]]),
    ("slim --save-dir DRIVE-PATH", [["slim", "OPEN", "--save-dir", "ELSEWHERE", "INDEX"]]),
    ("slim --overwrite", [["slim", "OPEN", "--overwrite", "INDEX"]]),
    ("slim --remove", [["slim", "OPEN", "--remove", "INDEX"]]),
    ("slim --no-lowsrc", [["slim", "OPEN", "--no-lowsrc", "INDEX"]]),
    ("slim --no-replace", [["slim", "OPEN", "--no-replace", "INDEX"]]),
    ("slim --quality 37", [["slim", "OPEN", "--quality", "37", "INDEX"]]),
] + [("slim " + flag, [["slim", "OPEN", flag, "INDEX"]]) for flag in MODERN] + [
    ("slim with every modern choice", [["slim", "OPEN"] + MODERN + ["INDEX"]]),
    ("estimate", [["estimate", "OPEN", "INDEX"]]),
    ("estimate --overwrite --quality 37", [["estimate", "OPEN", "--overwrite", "--quality", "37", "INDEX"]]),
    ("rerun: slim twice", [["slim", "OPEN", "INDEX"]] * 2),
    ("rerun: slim --overwrite twice", [["slim", "OPEN", "--overwrite", "INDEX"]] * 2),
    ("slim --webp", [["slim", "OPEN", "--webp", "INDEX"]]),
    ("slim --avif", [["slim", "OPEN", "--avif", "INDEX"]]),
    ("slim --webp --avif", [["slim", "OPEN", "--webp", "--avif", "INDEX"]]),
    ("slim --webp --avif --overwrite twice", [["slim", "OPEN", "--webp", "--avif", "--overwrite", "INDEX"]] * 2),
    ("slim --webp --avif --quality 37 --no-lowsrc", [["slim", "OPEN", "--webp", "--avif", "--quality", "37", "--no-lowsrc", "INDEX"]]),
    ("slim every modern choice --webp --avif", [["slim", "OPEN"] + MODERN + ["--webp", "--avif", "INDEX"]]),
    ("estimate --webp --avif", [["estimate", "OPEN", "--webp", "--avif", "INDEX"]]),
    ("restore after slim --overwrite twice", [["slim", "OPEN", "--overwrite", "INDEX"]] * 2 + [["restore", "INDEX"]]),
    ("restore --force after slim --webp --avif --overwrite",
     [["slim", "OPEN", "--webp", "--avif", "--overwrite", "INDEX"], ["restore", "--force", "INDEX"]]),
    ("manual walk: first saved at 50%, second passed, Exit", [["walk", "OPEN"]]),
    ("manual walk: first saved at 50%, the rest passed", [["walk", "OPEN", "--to-end"]]),
]


# ---- inputs ----------------------------------------------------------------------------------

def ppm_photo(width, height, seed):
    """A smooth picture with a little grain, so that it compresses like a photo."""
    rnd = random.Random(seed)
    clip = bytes(min(255, max(0, v - 256)) for v in range(768))  # clip[v + 256]
    def wave(length, size):
        power, base, period, phase = rnd.uniform(0.5, 2), rnd.randrange(50, 130), rnd.uniform(0.3, 2), rnd.random()
        return [base + int(size * ((i / length) ** power) + 25 * math.sin(6.3 * (i / length / period + phase)))
                for i in range(length)]
    cols = [wave(width, 90) for _ in range(3)]
    rows = [wave(height, 70) for _ in range(3)]
    noise = [rnd.randrange(-12, 13) + 256 for _ in range(1021)]
    out = bytearray(b"P6\n%d %d\n255\n" % (width, height))
    row = bytearray(3 * width)
    for y in range(height):
        start = (y * 389) % 1021
        for c in range(3):
            col, dy = cols[c], rows[c][y] - 90
            row[c::3] = bytes(clip[col[x] + dy + noise[(start + x * (c + 1)) % 1021]] for x in range(width))
        out += row
    return bytes(out)


def write_jpeg(path, width, height, seed, quality=92):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["cjpeg", "-quality", str(quality), "-outfile", path],
                   input=ppm_photo(width, height, seed), check=True)


def write_gif(path, width, height, seed, transparent=None):
    """A GIF of a 6x6x6 colour cube, its pixels written as plain 9-bit codes (a clear code every
    250 pixels keeps the code width), so that it stays large enough to be listed."""
    rnd = random.Random(seed)
    palette = bytes(v for i in range(216) for v in (i // 36 * 51, i // 6 % 6 * 51, i % 6 * 51)) + bytes(120)
    pixels = [(x * 6 // width) * 36 + (y * 6 // height) * 6 + rnd.randrange(6)
              for y in range(height) for x in range(width)]
    codes = []
    for i in range(0, len(pixels), 250):
        codes += [256] + pixels[i:i + 250]
    codes.append(257)
    bits = nbits = 0
    data = bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 9
        while nbits >= 8:
            data.append(bits & 255)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits)
    out = bytearray(b"GIF89a" + width.to_bytes(2, "little") + height.to_bytes(2, "little") + b"\xf7\x00\x00")
    out += palette
    if transparent is not None:
        out += b"\x21\xf9\x04\x01\x00\x00" + bytes([transparent]) + b"\x00"
    out += b"\x2c\x00\x00\x00\x00" + width.to_bytes(2, "little") + height.to_bytes(2, "little") + b"\x00\x08"
    for i in range(0, len(data), 255):
        out += bytes([len(data[i:i + 255])]) + data[i:i + 255]
    out += b"\x00\x3b"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(out)


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="") as f:
        f.write(text)


def make_photo_site(root):
    """Three pages of photos, some shown smaller than they are (HEIGHT and WIDTH), and two GIFs."""
    pages = {"index.htm": [], "pages/coast.htm": [], "pages/hills.htm": []}
    seed = 0
    for page, count in (("index.htm", 4), ("pages/coast.htm", 3), ("pages/hills.htm", 3)):
        base = "" if page == "index.htm" else "../"
        for i in range(count):
            seed += 1
            width, height = random.Random(seed).choice([(640, 480), (480, 640), (800, 533), (400, 300)])
            name = "photos/p%02d.jpg" % seed
            write_jpeg(os.path.join(root, name), width, height, seed)
            shown = ' WIDTH=%d HEIGHT=%d' % (width // 2, height // 2) if seed % 2 else ""
            pages[page].append('<P><IMG SRC="%s%s"%s ALT="photo %d"></P>' % (base, name, shown, seed))
    write_gif(os.path.join(root, "photos/map.gif"), 300, 200, 50)
    write_gif(os.path.join(root, "photos/sign.gif"), 260, 180, 51, transparent=215)
    pages["pages/coast.htm"].append('<IMG SRC="../photos/map.gif" WIDTH=150 HEIGHT=100>')
    pages["pages/hills.htm"].append('<IMG SRC="../photos/sign.gif">')
    pages["index.htm"].append('<A HREF="pages/coast.htm">Coast</A> <A HREF="pages/hills.htm">Hills</A>')
    for page, body in pages.items():
        write_text(os.path.join(root, page), "<HTML><HEAD><TITLE>Photos</TITLE></HEAD><BODY>\n"
                   + "\n".join(body) + "\n</BODY></HTML>\n")


def make_handmade_site(root):
    """Shared pictures, an applet, image maps, missing pictures, pictures in comments, a GIF and a
    JPEG of one name, a background and a linked file that is no picture."""
    write_gif(os.path.join(root, "images/photo.gif"), 220, 160, 60)
    write_jpeg(os.path.join(root, "images/photo.jpg"), 320, 240, 61, quality=95)
    write_jpeg(os.path.join(root, "images/shared.jpg"), 400, 300, 62)
    write_gif(os.path.join(root, "images/nav.gif"), 200, 160, 63)
    write_jpeg(os.path.join(root, "images/server.jpg"), 300, 200, 64, quality=95)
    write_jpeg(os.path.join(root, "images/hidden.jpg"), 300, 200, 65, quality=95)
    write_jpeg(os.path.join(root, "images/paper.jpg"), 256, 256, 66, quality=97)
    write_jpeg(os.path.join(root, "pages/own.jpg"), 360, 240, 67, quality=95)
    write_gif(os.path.join(root, "f1.gif"), 200, 160, 68)
    for name, seed in (("Fader.class", 70), ("files/notes.zip", 71), ("f2.gif", 72), ("click.au", 73)):
        os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
        with open(os.path.join(root, name), "wb") as f:
            f.write(random.Random(seed).randbytes(40000))
    write_text(os.path.join(root, "index.htm"), """<HTML><HEAD><TITLE>Hand-made</TITLE></HEAD>
<BODY BACKGROUND="images/paper.jpg">
<IMG SRC="images/photo.gif" ALT="the GIF">
<IMG SRC="images/photo.jpg" WIDTH=160 HEIGHT=120>
<P><IMG SRC="images/shared.jpg"></P>
<IMG SRC="images/nav.gif" USEMAP="#nav" BORDER=0>
<MAP NAME="nav"><AREA SHAPE=rect COORDS="0,0,100,80" HREF="second.htm">
<AREA SHAPE=rect COORDS="100,0,200,80" HREF="pages/third.htm"></MAP>
<A HREF="cgi-bin/imagemap"><IMG SRC="images/server.jpg" ISMAP></A>
<IMG SRC="images/gone.jpg" ALT="not there">
<!-- <IMG SRC="images/hidden.jpg"> -->
<APPLET CODE=Fader WIDTH=100 HEIGHT=40><PARAM NAME=frames VALUE=f1.gif,f2.gif><PARAM NAME=sound VALUE=click.au></APPLET>
<A HREF="second.htm">Second</A> <A HREF="pages/third.htm">Third</A> <A HREF="files/notes.zip">Notes</A>
</BODY></HTML>
""")
    write_text(os.path.join(root, "second.htm"), """<html><body>
<img src=images/shared.jpg alt=shared>
<img src="images/photo.gif">
<img src="images/photo.jpg">
<a href="index.htm">back</a>
</body></html>
""")
    write_text(os.path.join(root, "pages/third.htm"), """<HTML><BODY>
<IMG SRC="../images/shared.jpg" WIDTH=200 HEIGHT=150>
<IMG SRC="own.jpg"><IMG SRC="../images/also-gone.gif">
<!--
<IMG SRC="own.jpg">
-->
<A HREF="../index.htm">Home</A>
</BODY></HTML>
""")


def prepare_inputs(root, wanted):
    """(name, site directory, index file name, opening flags) for each wanted input; prints a note
    for any left out."""
    inputs = []
    if wanted("sample"):
        inputs.append(("sample", os.path.join(REPO, "sample-site"), "index.htm", ["--all"]))
    dx = next((d for d in DX_MANUALS if os.path.isfile(os.path.join(d, "index.htm"))), None)
    if wanted("dx") and not dx:
        print("note: Debian's dx manual is not installed (apt-get install dx-doc): left out")
    elif wanted("dx"):
        # One page of the manual names a file:// URL, which stops the opening of the entire site
        # ("list --all" shows it); the index page alone has pictures of every kind under 30 Kb.
        inputs.append(("dx", dx, "index.htm", ["--mark-size", "1"]))
    for name, make in (("photos", make_photo_site), ("handmade", make_handmade_site)):
        if wanted(name) and not shutil.which("cjpeg"):
            print("note: cjpeg is missing (apt-get install libjpeg-turbo-progs): the %s site is left out" % name)
        elif wanted(name):
            make(os.path.join(root, name))
            inputs.append((name, os.path.join(root, name), "index.htm", ["--all"]))
    return inputs


# ---- running and comparing -------------------------------------------------------------------

def snapshot(top, mask):
    """Every directory, link and file below top: relative path -> ("dir",) / ("link", target) /
    ("file", bytes)."""
    tree = {}
    for dirpath, dirnames, filenames in os.walk(top):
        for name in dirnames + filenames:
            full = os.path.join(dirpath, name)
            rel = mask(os.path.relpath(full, top))
            if os.path.islink(full):
                tree[rel] = ("link", os.readlink(full))
            elif os.path.isdir(full):
                tree[rel] = ("dir",)
            else:
                with open(full, "rb") as f:
                    tree[rel] = ("file", f.read())
    return tree


def run_scenario(build, steps, source, index, opening, work):
    """Runs the steps on a fresh copy of the site; returns one (exit code, stdout, stderr, files)
    per step."""
    shutil.rmtree(work, ignore_errors=True)
    site = os.path.join(work, "site")
    shutil.copytree(source, site, symlinks=True)
    for name in ("home", "tmp", "elsewhere", "program"):
        os.makedirs(os.path.join(work, name))
    env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_CONFIG_HOME=os.path.join(work, "home/.config"),
               TMPDIR=os.path.join(work, "tmp"), LC_ALL="C.UTF-8", QT_QPA_PLATFORM="offscreen")
    # Legitimately variable: the build's own directory and the process number in a preview's name.
    def mask(text):
        return re.sub(r"KSTemp-\d+", "KSTemp-PID", text.replace(build, "BUILD"))
    results = []
    for step in steps:
        subst = {"INDEX": [os.path.join(site, index)], "ELSEWHERE": [os.path.join(work, "elsewhere")], "OPEN": opening}
        argv = [a for arg in step for a in subst.get(arg, [arg])]
        if argv[0] == "walk":
            argv = [os.path.join(build, WALK)] + argv[1:] + [os.path.join(site, index), os.path.join(work, "program")]
        else:
            argv = [os.path.join(build, BATCH)] + argv
        try:
            done = subprocess.run(argv, capture_output=True, env=env, cwd=work, timeout=STEP_TIMEOUT)
            code, out, err = done.returncode, done.stdout, done.stderr
        except subprocess.TimeoutExpired:
            code, out, err = "timed out after %d s" % STEP_TIMEOUT, b"", b""
        text = lambda b: mask(b.decode("utf-8", "backslashreplace")).splitlines()
        results.append((code, text(out), text(err), snapshot(work, mask)))
    shutil.rmtree(work, ignore_errors=True)
    return results


def line_diff(a, b, limit=12):
    lines = list(difflib.unified_diff(a, b, "A", "B", lineterm="", n=1))[2:]
    return lines[:limit] + (["... %d more lines" % (len(lines) - limit)] if len(lines) > limit else [])


def file_diff(path, a, b):
    if a[0] != b[0] or a[0] != "file":
        return ["%s: A %s, B %s" % (path, describe(a), describe(b))]
    head = ["%s: A %d bytes, B %d bytes" % (path, len(a[1]), len(b[1]))]
    if b"\0" in a[1] + b[1]:
        first = next((i for i, (x, y) in enumerate(zip(a[1], b[1])) if x != y), min(len(a[1]), len(b[1])))
        return head + ["  first difference at byte %d" % first]
    decode = lambda data: data.decode("latin-1").splitlines()
    return head + ["  " + line for line in line_diff(decode(a[1]), decode(b[1]), 8)]


def describe(entry):
    return {"dir": "a directory", "link": "a link", "file": "a file"}[entry[0]]


def differences(results_a, results_b):
    out = []
    for number, (a, b) in enumerate(zip(results_a, results_b), 1):
        at = " after step %d" % number if len(results_a) > 1 else ""
        if a[0] != b[0]:
            out.append("exit code%s: A %s, B %s" % (at, a[0], b[0]))
        for stream, i in (("stdout", 1), ("stderr", 2)):
            if a[i] != b[i]:
                out += ["%s%s differs:" % (stream, at)] + ["  " + line for line in line_diff(a[i], b[i])]
        files_a, files_b = a[3], b[3]
        for path in sorted(files_a.keys() - files_b.keys()):
            out.append("only in A%s: %s (%s)" % (at, path, describe(files_a[path])))
        for path in sorted(files_b.keys() - files_a.keys()):
            out.append("only in B%s: %s (%s)" % (at, path, describe(files_b[path])))
        for path in sorted(p for p in files_a.keys() & files_b.keys() if files_a[p] != files_b[p]):
            lines = file_diff(path, files_a[path], files_b[path])
            out += ["file differs%s: %s" % (at, lines[0])] + lines[1:]
    return out


def summary(results):
    """What the runs of a scenario did, so that a "same" is seen not to be two empty runs."""
    codes = "/".join(str(r[0]) for r in results)
    messages = sum(len(r[2]) for r in results)
    files = sum(1 for entry in results[-1][3].values() if entry[0] == "file")
    return "  (exit %s, %d lines out, %d messages, %d files after)" % (
        codes, sum(len(r[1]) for r in results), messages, files)


def check_build(build):
    if not os.access(os.path.join(build, BATCH), os.X_OK):
        print("compare-builds: %s has no %s (build it first)" % (build, BATCH), file=sys.stderr)
        sys.exit(2)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--only", default="", help="run the scenarios whose 'input: name' contains this")
    parser.add_argument("build_a")
    parser.add_argument("build_b")
    args = parser.parse_args()
    builds = [os.path.abspath(args.build_a), os.path.abspath(args.build_b)]
    for build in builds:
        check_build(build)
    started = time.monotonic()
    counts = {"same": 0, "DIFFERENT": 0, "skipped": 0}
    with tempfile.TemporaryDirectory(prefix="kestrim-compare-") as root:
        chosen = lambda label: args.only in label
        inputs = prepare_inputs(os.path.join(root, "inputs"),
                                lambda name: any(chosen("%s: %s" % (name, title)) for title, _ in SCENARIOS))
        print("A: %s\nB: %s" % tuple(builds), flush=True)
        for name, source, index, opening in inputs:
            print("%s: %s, opened with %s" % (name, os.path.join(source, index), " ".join(opening)))
            for title, steps in SCENARIOS:
                label = "%s: %s" % (name, title)
                if not chosen(label):
                    continue
                lacking = [b for b in builds if steps[0][0] == "walk" and not os.access(os.path.join(b, WALK), os.X_OK)]
                if lacking:
                    counts["skipped"] += 1
                    print("%-66s skipped: no %s in %s" % (label, WALK, ", ".join(lacking)), flush=True)
                    continue
                work = os.path.join(root, "run")
                results = [run_scenario(b, steps, source, index, opening, work) for b in builds]
                found = differences(*results)
                verdict = "DIFFERENT" if found else "same"
                counts[verdict] += 1
                print("%-66s %s%s" % (label, verdict, "" if found else summary(results[0])), flush=True)
                for line in found:
                    print("    " + line)
    print("%d same, %d different, %d skipped, in %.0f s"
          % (counts["same"], counts["DIFFERENT"], counts["skipped"], time.monotonic() - started))
    return 1 if counts["DIFFERENT"] else 0


if __name__ == "__main__":
    sys.exit(main())
