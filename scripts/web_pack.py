#!/usr/bin/env python3
"""Precompresses the browser build's page folder for the wire: X.br (Debian's brotli, best level) and
X.gz (gzip -9) beside every file X the page serves, and writes the sizes of what the loading bar counts
(the wasm, the data package, the script: decoded and as each encoding sends them) into index.html, so its
bar follows the bytes that really arrive whichever encoding the server picks. Run after every build of
the page (scripts/web.sh does); quick when nothing changed: a variant is made again only when its file
is newer. A variant no smaller than its file is not kept (a server then sends the file as it is).

Usage: scripts/web_pack.py PAGE_FOLDER"""

import json
import os
import re
import shutil
import subprocess
import sys

VARIANTS = ((".br", ["brotli", "-q", "11", "-w", "24", "-f", "-o"]), (".gz", None))
COUNTED = ("index.wasm", "index.data", "index.js")
# The line of the page's shell that receives the sizes.
SIZES = re.compile(r"var pageSizes = \{[^\n]*?\};")


def fresh(variant, source):
    return os.path.isfile(variant) and os.stat(variant).st_mtime_ns >= os.stat(source).st_mtime_ns


def compress(path):
    for suffix, command in VARIANTS:
        variant = path + suffix
        if fresh(variant, path):
            continue
        made = variant + ".part"
        if command:
            subprocess.run(command + [made, path], check=True)
        else:
            with open(made, "wb") as out:
                subprocess.run(["gzip", "-9", "-n", "-c", path], stdout=out, check=True)
        if os.path.getsize(made) >= os.path.getsize(path):
            os.remove(made)
            if os.path.exists(variant):
                os.remove(variant)
            continue
        shutil.copystat(path, made)  # as new as its file: a server can tell a stale variant
        os.replace(made, variant)


def wire_sizes(folder, name):
    path = os.path.join(folder, name)
    sizes = {"size": os.path.getsize(path)}
    for suffix, coding in ((".br", "br"), (".gz", "gzip")):
        variant = path + suffix
        sizes[coding] = os.path.getsize(variant) if fresh(variant, path) else sizes["size"]
    return sizes


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit("usage: scripts/web_pack.py PAGE_FOLDER")
    folder = sys.argv[1]
    for tool in ("brotli", "gzip"):
        if not shutil.which(tool):
            sys.exit(f"web_pack: {tool} is missing: run scripts/setup-web.sh")
    files = []
    for base, _, names in os.walk(folder):
        for name in names:
            if not name.endswith((".br", ".gz", ".part")):
                files.append(os.path.join(base, name))
    page = os.path.join(folder, "index.html")
    for path in files:
        if path != page:
            compress(path)
    if os.path.isfile(page):
        sizes = {name: wire_sizes(folder, name) for name in COUNTED if os.path.isfile(os.path.join(folder, name))}
        with open(page, encoding="utf-8") as f:
            text = f.read()
        line = "var pageSizes = " + json.dumps(sizes, sort_keys=True) + ";"
        updated, count = SIZES.subn(lambda _: line, text, count=1)
        if count != 1:
            sys.exit("web_pack: index.html has no line for the sizes (var pageSizes = {};)")
        if updated != text:
            with open(page, "w", encoding="utf-8") as f:
                f.write(updated)
        compress(page)
    made = sum(1 for path in files for suffix, _ in VARIANTS if os.path.isfile(path + suffix))
    print(f"web_pack: {len(files)} files, {made} compressed variants in {folder}")


if __name__ == "__main__":
    main()
