#!/usr/bin/env python3
"""Draws the sample cross-promotion under content/promo_sample/: three imaginary games of the
publisher, each with a portrait and a landscape interstitial picture and a banner, as PNG files made
here from flat shapes and a small block font (no picture comes from elsewhere), and the data file that
names them by relative address, so that a file:// address or any local web server can serve the folder.
Run it again after changing the games below; the output is the same every time."""
import json
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "promo_sample")

# 5x7 block letters, one string of five columns per row.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    " ": ["00000"] * 7,
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def fill_gradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = bytes(round(a + (b - a) * t) for a, b in zip(top, bottom)) + b"\xff"
            self.px[y * self.w * 4:(y + 1) * self.w * 4] = c * self.w

    def rect(self, x0, y0, x1, y1, color):
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(x1)), min(self.h, int(y1))
        if x1 <= x0:
            return
        row = bytes(color) + b"\xff"
        for y in range(y0, y1):
            self.px[(y * self.w + x0) * 4:(y * self.w + x1) * 4] = row * (x1 - x0)

    def disc(self, cx, cy, r, color):
        for y in range(max(0, int(cy - r)), min(self.h, int(cy + r) + 1)):
            half = math.sqrt(max(0.0, r * r - (y - cy) ** 2))
            self.rect(cx - half, y, cx + half, y + 1, color)

    def text(self, s, cx, cy, scale, color, shadow=(30, 20, 40)):
        width = len(s) * 6 * scale - scale
        for dx, dy, c in ((scale // 2, scale // 2, shadow), (0, 0, color)):
            x = cx - width / 2 + dx
            for ch in s:
                for row, bits in enumerate(FONT[ch]):
                    for col, bit in enumerate(bits):
                        if bit == "1":
                            px = x + col * scale
                            py = cy - 3.5 * scale + row * scale + dy
                            self.rect(px, py, px + scale, py + scale, c)
                x += 6 * scale

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 4:(y + 1) * self.w * 4]) for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        ihdr = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


GAMES = [
    {"id": "com.snackline.fizzpop", "slug": "fizzpop", "title": ["FIZZ", "POP!"], "banner": "FIZZ POP!",
     "top": (255, 120, 170), "bottom": (120, 60, 200), "accent": (255, 230, 90), "motif": "bubbles"},
    {"id": "com.snackline.tinygarden", "slug": "tinygarden", "title": ["TINY", "GARDEN"], "banner": "TINY GARDEN",
     "top": (140, 220, 255), "bottom": (60, 170, 90), "accent": (255, 250, 240), "motif": "flowers"},
    {"id": "com.snackline.rocketnoodles", "slug": "rocketnoodles", "title": ["ROCKET", "NOODLES"],
     "banner": "ROCKET NOODLES", "top": (20, 20, 70), "bottom": (200, 70, 40), "accent": (255, 200, 60),
     "motif": "rocket"},
]


def motif(c, game, cx, cy, size):
    a = game["accent"]
    if game["motif"] == "bubbles":
        for i, (dx, dy, r) in enumerate([(-0.3, -0.2, 0.22), (0.25, -0.3, 0.15), (0.1, 0.15, 0.28), (-0.35, 0.3, 0.12)]):
            c.disc(cx + dx * size, cy + dy * size, r * size, (255, 255, 255))
            c.disc(cx + dx * size, cy + dy * size, r * size * 0.86, a if i % 2 else (140, 220, 255))
            c.disc(cx + (dx - r * 0.35) * size, cy + (dy - r * 0.35) * size, r * size * 0.2, (255, 255, 255))
    elif game["motif"] == "flowers":
        c.rect(cx - size * 0.6, cy + size * 0.25, cx + size * 0.6, cy + size * 0.45, (110, 70, 40))
        for i, dx in enumerate((-0.4, 0.0, 0.4)):
            x, y = cx + dx * size, cy - size * 0.05 + (i % 2) * size * 0.1
            c.rect(x - size * 0.02, y, x + size * 0.02, cy + size * 0.3, (40, 130, 50))
            for k in range(6):
                ang = k * math.pi / 3
                c.disc(x + math.cos(ang) * size * 0.09, y + math.sin(ang) * size * 0.09, size * 0.07,
                       (255, 120, 160) if i != 1 else (255, 210, 60))
            c.disc(x, y, size * 0.06, (255, 240, 120) if i != 1 else (230, 90, 40))
    else:
        for k in range(14):
            c.disc(cx + math.cos(k * 2.4) * size * 0.7, cy + math.sin(k * 1.7) * size * 0.6, size * 0.012, a)
        c.rect(cx - size * 0.12, cy - size * 0.3, cx + size * 0.12, cy + size * 0.25, (235, 235, 245))
        c.disc(cx, cy - size * 0.3, size * 0.12, (235, 235, 245))
        c.disc(cx, cy - size * 0.1, size * 0.06, (90, 180, 255))
        c.rect(cx - size * 0.22, cy + size * 0.1, cx - size * 0.12, cy + size * 0.3, (220, 60, 50))
        c.rect(cx + size * 0.12, cy + size * 0.1, cx + size * 0.22, cy + size * 0.3, (220, 60, 50))
        c.disc(cx, cy + size * 0.35, size * 0.09, (255, 170, 40))
        c.disc(cx, cy + size * 0.42, size * 0.06, (255, 230, 90))


def interstitial(game, w, h):
    c = Canvas(w, h)
    c.fill_gradient(game["top"], game["bottom"])
    portrait = h > w
    size = min(w, h) * (0.8 if portrait else 0.7)
    mx, my = (w / 2, h * 0.62) if portrait else (w * 0.7, h / 2)
    motif(c, game, mx, my, size)
    scale = max(4, int((w if portrait else w * 0.5) / (6 * max(len(t) for t in game["title"]) + 2)))
    tx = w / 2 if portrait else w * 0.27
    ty = h * 0.16 if portrait else h * 0.3
    for i, line in enumerate(game["title"]):
        c.text(line, tx, ty + i * scale * 9, scale, game["accent"])
    band = h * (0.9 if portrait else 0.82)
    c.rect(0, band, w, h, (25, 25, 35))
    c.text("FREE TO PLAY", w / 2, band + (h - band) / 2, max(3, int((h - band) / 14)), (255, 255, 255))
    return c.png()


def banner(game, w, h):
    c = Canvas(w, h)
    c.fill_gradient(game["top"], game["bottom"])
    motif(c, game, h * 0.6, h / 2, h * 1.1)
    left, right = h * 1.3, w - h * 0.2  # the text keeps clear of the motif and the edge
    scale = max(2, min(int(h / 11), int((right - left) / (6 * len(game["banner"])))))
    c.text(game["banner"], (left + right) / 2, h / 2, scale, game["accent"])
    return c.png()


def main():
    os.makedirs(OUT, exist_ok=True)
    data = {"interstitialGamesList": {"interstitialDataList": []},
            "bannerGamesList": {"bannerRefreshTime": 10, "bannerDataList": []}}
    for g in GAMES:
        files = {"portrait": (f"{g['slug']}_portrait.png", interstitial(g, 540, 960)),
                 "landscape": (f"{g['slug']}_landscape.png", interstitial(g, 960, 540)),
                 "banner": (f"{g['slug']}_banner.png", banner(g, 720, 100))}
        for name, png in files.values():
            with open(os.path.join(OUT, name), "wb") as f:
                f.write(png)
        data["interstitialGamesList"]["interstitialDataList"].append(
            {"storeID": g["id"], "portraitImagePath": files["portrait"][0],
             "landscapeImagePath": files["landscape"][0]})
        data["bannerGamesList"]["bannerDataList"].append(
            {"storeID": g["id"], "portraitImagePath": files["banner"][0], "landscapeImagePath": files["banner"][0]})
    with open(os.path.join(OUT, "promotion.json"), "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
