#!/usr/bin/env python3
"""Draws the driving HUD's pictures as white shapes on clear (the scenes tint them):
assets/ui/hud_pause.png, hud_arrow_left.png and hud_arrow_right.png.
Run it again after changing a shape: `python3 tools/make_hud_icons.py`."""
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "."))
from pngfile import write_png  # noqa: E402  (the art scripts' one PNG writer)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui")
SIZE = 96


def png(name, inside):
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            # Sixteen samples per pixel smooth the edges.
            hits = sum(inside((x + (i + 0.5) / 4) / SIZE, (y + (j + 0.5) / 4) / SIZE) for i in range(4) for j in range(4))
            row += bytes((255, 255, 255, int(255 * hits / 16)))
        rows.append(row)
    write_png(os.path.join(OUT, name), SIZE, SIZE, rows, alpha=True)


def pause(x, y):
    return 0.2 <= y <= 0.8 and (0.26 <= x <= 0.43 or 0.57 <= x <= 0.74)


def arrow(left):
    # A solid triangle, its tip towards the side it steers to.
    def inside(x, y):
        u = x if left else 1 - x
        return 0.24 <= u <= 0.74 and abs(y - 0.5) <= 0.3 * (u - 0.24) / 0.5
    return inside


def main():
    os.makedirs(OUT, exist_ok=True)
    png("hud_pause.png", pause)
    png("hud_arrow_left.png", arrow(True))
    png("hud_arrow_right.png", arrow(False))


if __name__ == "__main__":
    main()
