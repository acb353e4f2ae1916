#!/usr/bin/env python3
"""Writes the city's textures into assets/textures/city/: building facades, asphalt with lane
dashes, grass, paving, and one sign per speed camera showing its speed and reward.
Pure standard library (zlib PNG); run again after changing it."""
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "."))
from pngfile import write_png  # noqa: E402  (the art scripts' one PNG writer)

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "textures", "city")

GLYPHS = {  # 5x7, rows top to bottom
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "$": ["00100", "01111", "10100", "01110", "00101", "11110", "00100"],
    " ": ["00000"] * 7,
}


def png(path, w, h, pixel):
    write_png(path, w, h, [bytes(c for x in range(w) for c in pixel(x, y)) for y in range(h)])


def noise(x, y, seed):
    n = (x * 374761393 + y * 668265263 + seed * 982451653) & 0xFFFFFFFF
    n = (n ^ (n >> 13)) * 1274126177 & 0xFFFFFFFF
    return (n & 0xFF) / 255.0


def facade(name, wall, window, cols, rows, size=128):
    cw, rh = size // cols, size // rows
    def px(x, y):
        ix, iy = x % cw, y % rh
        lit = noise(x // cw, y // rh, 7) > 0.6
        inside = cw * 0.2 < ix < cw * 0.8 and rh * 0.25 < iy < rh * 0.8
        if inside:
            c = (235, 215, 140) if lit else window
        else:
            c = wall
        g = 0.92 + 0.08 * noise(x, y, 3)
        return tuple(min(255, int(v * g)) for v in c)
    png(os.path.join(OUT, name), size, size, px)


def sign(index, kmh, cash):
    lines = [f"{kmh} KMPH", f"${cash}"]
    scale, w, h = 3, 128, 64
    def px(x, y):
        if x < 3 or y < 3 or x >= w - 3 or y >= h - 3:
            return (200, 20, 20)
        for li, text in enumerate(lines):
            tw = len(text) * 6 * scale - scale
            ox, oy = (w - tw) // 2, 8 + li * 28
            gx, gy = (x - ox) // scale, (y - oy) // scale
            if 0 <= gy < 7 and 0 <= gx < len(text) * 6 and x >= ox:
                ch, cx = text[gx // 6], gx % 6
                if cx < 5 and GLYPHS.get(ch, GLYPHS[" "])[gy][cx] == "1":
                    return (20, 20, 20)
        return (245, 245, 240)
    png(os.path.join(OUT, f"speed_sign_{index}.png"), w, h, px)


def main():
    os.makedirs(OUT, exist_ok=True)
    facade("facade_brick.png", (150, 75, 55), (40, 50, 70), 4, 6)
    facade("facade_concrete.png", (175, 172, 165), (50, 70, 90), 5, 8)
    facade("facade_glass.png", (70, 95, 120), (40, 60, 85), 8, 10)
    facade("facade_stucco.png", (214, 196, 160), (60, 60, 70), 3, 4)
    png(os.path.join(OUT, "grass.png"), 64, 64,
        lambda x, y: tuple(int(c * (0.85 + 0.3 * noise(x, y, 5))) for c in (70, 130, 55)))
    png(os.path.join(OUT, "paving.png"), 64, 64,
        lambda x, y: (150, 148, 140) if (x % 16 == 0 or y % 16 == 0) else
        tuple(int(c * (0.93 + 0.1 * noise(x, y, 9))) for c in (190, 186, 176)))
    def road(x, y):
        # 64 texels across a 12 m road: edge lines near both sides, a dash in the middle for half
        # of each repeat along it.
        if 3 <= x <= 4 or 59 <= x <= 60 or (31 <= x <= 32 and y < 32):
            return (235, 235, 228)
        return tuple(int(c * (0.85 + 0.3 * noise(x, y, 1))) for c in (58, 60, 64))
    png(os.path.join(OUT, "road.png"), 64, 64, road)
    png(os.path.join(OUT, "asphalt.png"), 64, 64,
        lambda x, y: tuple(int(c * (0.85 + 0.3 * noise(x, y, 1))) for c in (58, 60, 64)))
    for i in range(10):
        sign(i, 60 + 10 * i, 100 + 50 * i)
    posters()


def posters():
    w, h = 192, 96
    def sunset(x, y):
        t = y / h
        c = (int(250 - 80 * t), int(120 + 60 * t), int(60 + 150 * t))
        dx, dy = x - w * 0.7, y - h * 0.55
        if dx * dx + dy * dy < 22 * 22:
            return (255, 230, 120)
        if y > h * 0.75 and (x // 12) % 2 == 0:
            return (40, 40, 60)
        return c
    def stripes(x, y):
        band = ((x + y) // 14) % 3
        return [(20, 120, 200), (250, 250, 250), (230, 60, 50)][band]
    def track(x, y):
        cx, cy = w / 2, h / 2
        d = ((x - cx) / (w * 0.42)) ** 2 + ((y - cy) / (h * 0.38)) ** 2
        if 0.7 < d < 1.0:
            return (40, 40, 44) if (x // 6 + y // 6) % 2 else (250, 250, 250)
        if d <= 0.7:
            return (60, 160, 70)
        return (250, 200, 30)
    for name, fn in (("poster_sunset", sunset), ("poster_stripes", stripes), ("poster_track", track)):
        png(os.path.join(OUT, name + ".png"), w, h, fn)


if __name__ == "__main__":
    main()
