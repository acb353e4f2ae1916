#!/usr/bin/env python3
"""Draws the menu's simple pictures (padlock, stars, ticks, avatars, reward icons, steering
icons) as PNG files next to this script. Run it again after changing a shape."""
import math
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools"))
from pngfile import write_png  # noqa: E402  (the art scripts' one PNG writer)

HERE = os.path.dirname(os.path.abspath(__file__))


def png(name, w, h, pixel):
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            # Four samples per pixel smooth the edges.
            acc = [0, 0, 0, 0]
            for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                c = pixel((x + sx) / w, (y + sy) / h)
                for i in range(4):
                    acc[i] += c[i]
            row += bytes(int(a / 4) for a in acc)
        rows.append(row)
    write_png(os.path.join(HERE, name), w, h, rows, alpha=True)


CLEAR = (0, 0, 0, 0)


def circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def star_inside(x, y, cx, cy, r):
    # A five-pointed star: inside when the radius at this angle is below the star's outline.
    dx, dy = x - cx, y - cy
    d = math.hypot(dx, dy)
    a = (math.atan2(dy, dx) + math.pi / 2) % (2 * math.pi / 5)
    t = abs(a - math.pi / 5) / (math.pi / 5)
    return d <= r * (0.45 + 0.55 * t ** 1.6)


def star(filled):
    def p(x, y):
        if star_inside(x, y, 0.5, 0.53, 0.46):
            if filled or not star_inside(x, y, 0.5, 0.53, 0.34):
                return (255, 205, 40, 255) if filled else (150, 150, 160, 255)
        return CLEAR
    return p


def stars(n):
    def p(x, y):
        i = min(2, int(x * 3))
        return star(i < n)(x * 3 - i, y)
    return p


def padlock(x, y):
    if 0.2 <= x <= 0.8 and 0.45 <= y <= 0.9:
        return (200, 200, 210, 255) if not circle(x, y, 0.5, 0.64, 0.06) else (60, 60, 70, 255)
    if circle(x, y, 0.5, 0.42, 0.22) and not circle(x, y, 0.5, 0.42, 0.13) and y < 0.47:
        return (200, 200, 210, 255)
    return CLEAR


def tick(x, y):
    d1 = abs((y - 0.55) - (x - 0.2)) < 0.09 and 0.15 < x < 0.45
    d2 = abs((y - 0.8) + (x - 0.42) * 1.3) < 0.09 and 0.38 < x < 0.88
    return (255, 255, 255, 255) if d1 or d2 else CLEAR


def avatar(color):
    def p(x, y):
        if not circle(x, y, 0.5, 0.5, 0.48):
            return CLEAR
        if circle(x, y, 0.5, 0.38, 0.17) or (circle(x, y, 0.5, 0.95, 0.36) and y > 0.62):
            return (245, 225, 200, 255)
        return color + (255,)
    return p


def cash(x, y):
    if 0.08 <= x <= 0.92 and 0.25 <= y <= 0.75:
        return (230, 240, 230, 255) if circle(x, y, 0.5, 0.5, 0.14) else (60, 170, 80, 255)
    return CLEAR


def diamond(x, y):
    if abs(x - 0.5) / 0.42 + abs(y - 0.5) / 0.45 <= 1:
        return (120, 220, 255, 255) if y < 0.5 else (60, 160, 230, 255)
    return CLEAR


def gift(x, y):
    if 0.15 <= x <= 0.85 and 0.35 <= y <= 0.88:
        return (250, 210, 60, 255) if abs(x - 0.5) < 0.07 or abs(y - 0.5) < 0.05 else (170, 80, 200, 255)
    if circle(x, y, 0.38, 0.27, 0.1) or circle(x, y, 0.62, 0.27, 0.1):
        return (250, 210, 60, 255)
    return CLEAR


def arrows(x, y):
    left = x < 0.45 and abs(y - 0.5) < (x - 0.05) * 0.9
    right = x > 0.55 and abs(y - 0.5) < (0.95 - x) * 0.9
    return (255, 255, 255, 255) if left or right else CLEAR


def wheel(x, y):
    r = math.hypot(x - 0.5, y - 0.5)
    if 0.34 <= r <= 0.45 or r <= 0.09:
        return (255, 255, 255, 255)
    if r < 0.36 and (abs(y - 0.5) < 0.05 or (y > 0.5 and abs(x - 0.5) < 0.05)):
        return (255, 255, 255, 255)
    return CLEAR


def tilt(x, y):
    a = math.radians(20)
    u = (x - 0.5) * math.cos(a) + (y - 0.5) * math.sin(a)
    v = -(x - 0.5) * math.sin(a) + (y - 0.5) * math.cos(a)
    if abs(u) < 0.2 and abs(v) < 0.38:
        return (255, 255, 255, 255) if abs(u) > 0.14 or abs(v) > 0.3 else CLEAR
    return CLEAR


def tile(x, y):
    edge = min(x, y, 1 - x, 1 - y)
    return (70, 80, 100, 255) if edge > 0.03 else (110, 120, 140, 255)


if __name__ == "__main__":
    png("padlock.png", 64, 64, padlock)
    png("star_filled.png", 64, 64, star(True))
    png("star_empty.png", 64, 64, star(False))
    for n in range(4):
        png(f"stars_{n}.png", 96, 32, stars(n))
    png("tick.png", 32, 32, tick)
    colors = [(220, 70, 60), (60, 120, 220), (60, 170, 90), (230, 160, 40), (150, 80, 200), (40, 170, 180)]
    for i, c in enumerate(colors):
        png(f"avatar_{i}.png", 64, 64, avatar(c))
    png("icon_cash.png", 64, 64, cash)
    png("icon_diamond.png", 64, 64, diamond)
    png("icon_gift.png", 64, 64, gift)
    png("steer_arrows.png", 64, 64, arrows)
    png("steer_wheel.png", 64, 64, wheel)
    png("steer_tilt.png", 64, 64, tilt)
    png("steer_tile.png", 32, 32, tile)
