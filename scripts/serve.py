#!/usr/bin/env python3
"""The page's own web server (scripts/web.sh serve, and the browser test behind its test routes).

Serves one folder, as a static host or CDN should serve the page: X.br (Content-Encoding: br) or X.gz
(gzip) from beside X when the request accepts that encoding and the compressed file is not older than X,
else X itself; the right Content-Type (a wasm module must come as application/wasm to be compiled while
it streams in); Vary: Accept-Encoding; the page, its service worker and its web manifest revalidated on
every load, files with a content hash in their name cached for a year; ETag and If-None-Match. Nothing
outside the folder is ever served: a path that leaves it (.., encoded or not, a link pointing out of it)
gets 404, as a missing file does.

Usage: scripts/serve.py FOLDER [--port PORT] [--bind ADDRESS]
Prints "serving http://ADDRESS:PORT/" once it listens (port 0 picks a free one)."""

import argparse
import email.utils
import http.server
import os
import re
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".jsonl": "application/json",
    ".webmanifest": "application/manifest+json",
    ".css": "text/css; charset=utf-8",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".ttf": "font/ttf",
    ".txt": "text/plain; charset=utf-8",
}
# Our own compressed variants, best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
# A content hash in the name (index.3f9c2a1b.wasm, app-3f9c2a1b.js): such a file never changes.
HASHED = re.compile(r"[.-][0-9a-f]{8,}\.[a-z0-9]+$")
# Always asked for again (they name everything else, or update it): the page, the service worker, the
# web manifest.
REVALIDATED = re.compile(r"(\.html|\.webmanifest|manifest\.json|sw\.js|service-worker\.js)$")


def accepted(header):
    """The content codings a request's Accept-Encoding allows (q=0 refuses one; * stands for the rest)."""
    allowed, refused, star = set(), set(), False
    for item in (header or "").split(","):
        parts = [p.strip() for p in item.split(";")]
        coding = parts[0].lower()
        if not coding:
            continue
        q = 1.0
        for p in parts[1:]:
            if p.lower().startswith("q="):
                try:
                    q = float(p[2:])
                except ValueError:
                    q = 0.0
        if coding == "*":
            star = q > 0
        elif q > 0:
            allowed.add(coding)
        else:
            refused.add(coding)
    if star:
        allowed |= {c for c, _ in ENCODINGS} - refused
    return allowed


def cache_control(name):
    if HASHED.search(name) and not REVALIDATED.search(name):
        return "public, max-age=31536000, immutable"
    # Not versioned by name: a stale one beside a fresh page would not fit it, so always revalidate.
    return "no-cache"


class PageHandler(http.server.BaseHTTPRequestHandler):
    server_version = "snackline-serve"
    protocol_version = "HTTP/1.1"
    root = "."

    def do_GET(self):
        self.respond(with_body=True)

    def do_HEAD(self):
        self.respond(with_body=False)

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)

    def resolve(self):
        """The file under the root that the request names, or None."""
        raw = urllib.parse.urlsplit(self.path).path
        if not raw.startswith("/"):
            return None
        name = urllib.parse.unquote(raw, errors="strict")
        if "\0" in name or "\\" in name:
            return None
        parts = name.split("/")[1:]
        if any(p in ("..", ".") for p in parts):
            return None
        if name.endswith("/"):
            parts[-1:] = ["index.html"]
        root = os.path.realpath(self.root)
        path = os.path.realpath(os.path.join(root, *parts))
        if os.path.commonpath([root, path]) != root or not os.path.isfile(path):
            return None
        return path

    def respond(self, with_body):
        try:
            path = self.resolve()
        except UnicodeDecodeError:
            path = None
        if path is None:
            self.send_error(404)
            return
        stat = os.stat(path)
        chosen, encoding = path, None
        allowed = accepted(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            variant = path + suffix
            if coding in allowed and os.path.isfile(variant) and os.stat(variant).st_mtime >= stat.st_mtime:
                chosen, encoding = variant, coding
                break
        body = os.stat(chosen)
        etag = '"%x-%x%s"' % (int(body.st_mtime_ns // 1000), body.st_size, "-" + encoding if encoding else "")
        name = os.path.basename(path)
        headers = {
            "Content-Type": TYPES.get(os.path.splitext(name)[1].lower(), "application/octet-stream"),
            "Vary": "Accept-Encoding",
            "Cache-Control": cache_control(name),
            "ETag": etag,
            "Last-Modified": email.utils.formatdate(stat.st_mtime, usegmt=True),
            "X-Content-Type-Options": "nosniff",
        }
        if encoding:
            headers["Content-Encoding"] = encoding
        if etag in [t.strip() for t in (self.headers.get("If-None-Match") or "").split(",")]:
            self.send_response(304)
            for key in ("Vary", "Cache-Control", "ETag"):
                self.send_header(key, headers[key])
            self.end_headers()
            return
        self.send_response(200)
        for key, value in headers.items():
            self.send_header(key, value)
        self.send_header("Content-Length", str(body.st_size))
        self.end_headers()
        if with_body:
            with open(chosen, "rb") as f:
                while True:
                    piece = f.read(64 << 10)
                    if not piece:
                        break
                    self.wfile.write(piece)


def main():
    parser = argparse.ArgumentParser(description="Serves the browser build's page folder.")
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--quiet", action="store_true", help="no line for each request")
    args = parser.parse_args()
    if not os.path.isdir(args.folder):
        sys.exit(f"serve: {args.folder} is not a folder")
    PageHandler.root = args.folder
    server = http.server.ThreadingHTTPServer((args.bind, args.port), PageHandler)
    server.daemon_threads = True
    server.quiet = args.quiet
    host, port = server.server_address[:2]
    print(f"serving http://{host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
