#!/usr/bin/env python3
"""Draws the page's home-screen icons (src/platform/web/app/icon-192.png and icon-512.png): a chain of
snacks (pizza, donut, burger) running up a dark track towards the chef's pan, in the game's own palette,
from flat shapes with the promotion sample's canvas (no picture comes from elsewhere). Everything that
matters keeps inside the middle 80 %, so a phone that masks the icon to a circle or a squircle cuts
only background. Run it again after changing the picture; the output is the same every time."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_promo_sample import Canvas  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "platform", "web", "app")

# The interface's palette (src/game/scenes/UiWidgets.h).
INK = (0x1B, 0x1B, 0x2F)
ORANGE = (0xFF, 0x9F, 0x1C)
YELLOW = (0xFF, 0xD2, 0x3F)
RED = (0xFF, 0x4D, 0x4D)
GREEN = (0x3D, 0xDC, 0x84)
CARD = (0xFF, 0xF4, 0xDF)
GREY = (0xAE, 0xB6, 0xC2)
PURPLE = (0x8E, 0x5C, 0xF7)
TRACK = (0x44, 0x44, 0x66)


def pizza(c, x, y, r):
    c.disc(x, y, r, (0xD9, 0x8A, 0x3D))  # crust
    c.disc(x, y, r * 0.84, RED)
    c.disc(x, y, r * 0.72, YELLOW)
    for dx, dy in ((-0.35, -0.25), (0.3, -0.3), (0.05, 0.35), (-0.3, 0.25), (0.38, 0.18)):
        c.disc(x + dx * r, y + dy * r, r * 0.13, RED)


def donut(c, x, y, r):
    c.disc(x, y, r, (0xC8, 0x84, 0x4A))
    c.disc(x, y, r * 0.88, (0xFF, 0x7A, 0xB6))
    for k, (dx, dy) in enumerate(((-0.5, -0.3), (0.45, -0.4), (0.55, 0.3), (-0.4, 0.5), (0.0, -0.62))):
        c.rect(x + dx * r - r * 0.06, y + dy * r - r * 0.03, x + dx * r + r * 0.06, y + dy * r + r * 0.03,
               (YELLOW, GREEN, CARD, PURPLE, YELLOW)[k])
    c.disc(x, y, r * 0.3, TRACK)


def burger(c, x, y, r):
    c.disc(x, y - r * 0.2, r * 0.9, ORANGE)  # the top bun's dome
    c.rect(x - r, y - r * 0.2, x + r, y + r * 0.15, ORANGE)
    c.rect(x - r * 1.05, y + r * 0.15, x + r * 1.05, y + r * 0.3, GREEN)
    c.rect(x - r, y + r * 0.3, x + r, y + r * 0.55, (0x7A, 0x3E, 0x1E))
    c.rect(x - r * 0.95, y + r * 0.55, x + r * 0.95, y + r * 0.8, ORANGE)
    for dx in (-0.45, 0.0, 0.45):
        c.disc(x + dx * r, y - r * 0.55, r * 0.06, CARD)


def icon(size):
    c = Canvas(size, size)
    c.fill_gradient(INK, (0x2E, 0x2A, 0x52))
    s = size / 512
    # The track narrows towards the top, with its lane marks.
    for row in range(size):
        t = row / size
        half = (90 + 150 * t) * s
        c.rect(size / 2 - half, row, size / 2 + half, row + 1, TRACK)
    for k in range(6):
        y = (60 + k * 80) * s
        c.rect(size / 2 - 5 * s, y, size / 2 + 5 * s, y + 34 * s, GREY)
    # The pan at the bottom, holding the chain that runs up from it.
    c.disc(size / 2, 420 * s, 70 * s, (0x33, 0x33, 0x40))
    c.disc(size / 2, 420 * s, 58 * s, (0x55, 0x55, 0x66))
    c.rect(size / 2 - 14 * s, 484 * s, size / 2 + 14 * s, size, (0x33, 0x33, 0x40))  # its handle
    burger(c, size / 2, 330 * s, 58 * s)
    donut(c, size / 2, 226 * s, 56 * s)
    pizza(c, size / 2, 124 * s, 54 * s)
    return c.png()


def main():
    os.makedirs(OUT, exist_ok=True)
    for size in (192, 512):
        with open(os.path.join(OUT, f"icon-{size}.png"), "wb") as f:
            f.write(icon(size))


if __name__ == "__main__":
    main()
