#!/usr/bin/env python3
"""The page's own server (scripts/serve.py) over a made-up page folder: which variant each
Accept-Encoding gets, the types and cache headers, revalidation, and that no request reaches a file
outside the folder (.., encoded, through a link, absolute forms).

Usage: serve_test.py SERVE_PY"""

import http.client
import os
import subprocess
import sys
import tempfile
import time
import unittest

SERVE = None


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        base = cls.tmp.name
        cls.page = os.path.join(base, "page")
        outside = os.path.join(base, "outside")
        os.makedirs(os.path.join(cls.page, "sub"))
        os.makedirs(outside)
        with open(os.path.join(outside, "secret.txt"), "w") as f:
            f.write("SECRET")
        files = {
            "index.html": b"<!doctype html>plain page",
            "index.html.br": b"BR page",
            "index.html.gz": b"GZ page",
            "index.wasm": b"\0asm plain",
            "index.wasm.br": b"BR wasm",
            "index.wasm.gz": b"GZ wasm",
            "index.data": b"plain data",
            "index.data.gz": b"GZ data",  # no .br: gzip is the best there is
            "index.js": b"plain js",
            "app.0123abcd.js": b"hashed",
            "sw.js": b"worker",
            "stale.json": b"{}",
            "stale.json.br": b"BR stale",
            "odd.xyz": b"odd",
            "sub/index.html": b"sub page",
        }
        for name, body in files.items():
            with open(os.path.join(cls.page, name), "wb") as f:
                f.write(body)
        # A variant older than its file (the file rebuilt, its variants not yet) is not served.
        past = time.time() - 3600
        os.utime(os.path.join(cls.page, "stale.json.br"), (past, past))
        os.symlink(outside, os.path.join(cls.page, "linked"))
        os.symlink(os.path.join(outside, "secret.txt"), os.path.join(cls.page, "secret-link.txt"))
        cls.server = subprocess.Popen([sys.executable, SERVE, cls.page, "--port", "0", "--quiet"],
                                      stdout=subprocess.PIPE, text=True)
        line = cls.server.stdout.readline()
        if not line.startswith("serving http://"):
            raise RuntimeError(f"the server did not start: {line!r}")
        cls.port = int(line.rstrip().rstrip("/").rsplit(":", 1)[1])

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(10)
        cls.tmp.cleanup()

    def get(self, path, method="GET", **headers):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.putrequest(method, path, skip_accept_encoding=True)
        for key, value in headers.items():
            connection.putheader(key.replace("_", "-"), value)
        connection.endheaders()
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_the_best_variant_the_request_accepts(self):
        cases = [
            ("/index.wasm", "br, gzip, deflate", "br", b"BR wasm"),
            ("/index.wasm", "gzip, deflate", "gzip", b"GZ wasm"),
            ("/index.wasm", None, None, b"\0asm plain"),
            ("/index.wasm", "identity", None, b"\0asm plain"),
            ("/index.wasm", "br;q=0, gzip", "gzip", b"GZ wasm"),
            ("/index.wasm", "gzip;q=0, br;q=0", None, b"\0asm plain"),
            ("/index.wasm", "gzip;q=0.5, br;q=1.0", "br", b"BR wasm"),
            ("/index.wasm", "*", "br", b"BR wasm"),
            ("/index.wasm", "*, br;q=0", "gzip", b"GZ wasm"),
            ("/index.wasm", "BR", "br", b"BR wasm"),
            ("/index.wasm", "br;q=nonsense, gzip", "gzip", b"GZ wasm"),
            ("/index.data", "br, gzip", "gzip", b"GZ data"),
            ("/index.js", "br, gzip", None, b"plain js"),
            ("/stale.json", "br, gzip", None, b"{}"),
            ("/", "br", "br", b"BR page"),
        ]
        for path, accept, coding, body in cases:
            with self.subTest(path=path, accept=accept):
                headers = {"Accept-Encoding": accept} if accept is not None else {}
                response, got = self.get(path, **headers)
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Encoding"), coding)
                self.assertEqual(got, body)
                self.assertEqual(int(response.getheader("Content-Length")), len(body))
                self.assertEqual(response.getheader("Vary"), "Accept-Encoding")

    def test_types_and_caching(self):
        cases = [
            ("/", "text/html; charset=utf-8", "no-cache"),
            ("/index.html", "text/html; charset=utf-8", "no-cache"),
            ("/sub/", "text/html; charset=utf-8", "no-cache"),
            ("/index.wasm", "application/wasm", "no-cache"),
            ("/index.data", "application/octet-stream", "no-cache"),
            ("/index.js", "text/javascript; charset=utf-8", "no-cache"),
            ("/sw.js", "text/javascript; charset=utf-8", "no-cache"),
            ("/stale.json", "application/json", "no-cache"),
            ("/app.0123abcd.js", "text/javascript; charset=utf-8", "public, max-age=31536000, immutable"),
            ("/odd.xyz", "application/octet-stream", "no-cache"),
        ]
        for path, kind, cache in cases:
            with self.subTest(path=path):
                # The type is the file's own, whichever variant carries it.
                response, _ = self.get(path, Accept_Encoding="br, gzip")
                self.assertEqual(response.getheader("Content-Type"), kind)
                self.assertEqual(response.getheader("Cache-Control"), cache)

    def test_revalidation_by_etag_of_the_variant_sent(self):
        first, _ = self.get("/index.wasm", Accept_Encoding="br")
        tag = first.getheader("ETag")
        again, body = self.get("/index.wasm", Accept_Encoding="br", If_None_Match=tag)
        self.assertEqual((again.status, body), (304, b""))
        # Another encoding is another body: its tag differs, so a cached br body is not reused for it.
        other, body = self.get("/index.wasm", Accept_Encoding="gzip", If_None_Match=tag)
        self.assertEqual((other.status, body), (200, b"GZ wasm"))
        self.assertNotEqual(other.getheader("ETag"), tag)

    def test_head_sends_no_body(self):
        response, body = self.get("/index.wasm", method="HEAD", Accept_Encoding="br")
        self.assertEqual((response.status, body), (200, b""))
        self.assertEqual(int(response.getheader("Content-Length")), len(b"BR wasm"))

    def test_nothing_outside_the_folder(self):
        refused = [
            "/../outside/secret.txt",
            "/sub/../../outside/secret.txt",
            "/%2e%2e/outside/secret.txt",
            "/%2E%2E%2Foutside%2Fsecret.txt",
            "/..%2foutside%2fsecret.txt",
            "/sub/%2e%2e/%2e%2e/outside/secret.txt",
            "/..%5coutside%5csecret.txt",
            "/linked/secret.txt",
            "/secret-link.txt",
            "http://127.0.0.1/../outside/secret.txt",
            "//../outside/secret.txt",
            "/./index.html",
            "/index.html%00.png",
            "/%ff%fe",
            "/sub",
            "/missing.wasm",
            "*",
        ]
        for path in refused:
            with self.subTest(path=path):
                response, body = self.get(path, Accept_Encoding="br, gzip")
                self.assertEqual(response.status, 404)
                self.assertNotIn(b"SECRET", body)
        # The server is still there for the page.
        response, _ = self.get("/index.html")
        self.assertEqual(response.status, 200)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: serve_test.py SERVE_PY")
    SERVE = sys.argv.pop(1)
    unittest.main(verbosity=2)
