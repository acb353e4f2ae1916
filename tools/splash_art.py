#!/usr/bin/env python3
"""Draws the boot splash background (assets/textures/splash_bg.png): a dusk sky over a city
skyline and a road running to the horizon. Plain Python, no image library; seeded, so the
picture is the same on every run.

    python3 tools/splash_art.py [OUT.png]
"""
import random
import struct
import sys
import zlib

W, H = 640, 360
HORIZON = int(H * 0.60)  # rows from the top


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def sky(y):
    t = y / HORIZON
    if t < 0.6:
        return lerp((10, 14, 38), (58, 40, 92), t / 0.6)
    return lerp((58, 40, 92), (236, 126, 64), (t - 0.6) / 0.4)


def main(out):
    rnd = random.Random(7)
    px = [[(0, 0, 0)] * W for _ in range(H)]
    for y in range(HORIZON):
        row = sky(y)
        px[y] = [row] * W
    # A low sun to the right, blended into the sky.
    sx, sy, sr = int(W * 0.74), HORIZON - 14, 34
    for y in range(max(0, sy - sr * 3), HORIZON):
        for x in range(max(0, sx - sr * 3), min(W, sx + sr * 3)):
            d = ((x - sx) ** 2 + (y - sy) ** 2) ** 0.5
            glow = 1.0 if d < sr else max(0.0, 1 - (d - sr) / (sr * 2)) ** 2 * 0.6
            if glow > 0:
                px[y][x] = lerp(px[y][x], (255, 214, 140), glow)
    # Skyline: towers of random widths and heights standing on the horizon, a few lit windows.
    x = 0
    while x < W:
        w = rnd.randint(14, 40)
        h = rnd.randint(18, 90) if abs(x - W / 2) > 60 else rnd.randint(10, 40)
        shade = rnd.randint(16, 30)
        for yy in range(HORIZON - h, HORIZON):
            for xx in range(x, min(W, x + w)):
                px[yy][xx] = (shade, shade - 4 if shade > 4 else 0, shade + 14)
        for wy in range(HORIZON - h + 4, HORIZON - 4, 6):
            for wx in range(x + 3, min(W, x + w) - 3, 5):
                if rnd.random() < 0.18:
                    for dy in range(2):
                        for dx in range(2):
                            px[wy + dy][wx + dx] = (250, 210, 120)
        x += w + rnd.randint(0, 6)
    # Ground and the road in perspective: its half width grows from 6 px at the horizon.
    for y in range(HORIZON, H):
        t = (y - HORIZON) / (H - HORIZON)
        ground = lerp((30, 26, 36), (10, 10, 14), t)
        half = 6 + t * W * 0.46
        edge = 1.5 + t * 5
        dash_on = int((1 / (t + 0.08)) * 6) % 2 == 0  # dashes shorten with distance
        row = []
        for x in range(W):
            dx = abs(x - W / 2)
            if dx < half:
                c = lerp((52, 50, 60), (40, 40, 46), t)
                if half - dx < edge:
                    c = (200, 200, 205)
                elif dx < 0.8 + t * 4 and dash_on:
                    c = (240, 190, 60)
            else:
                c = ground
            row.append(c)
        px[y] = row
    raw = b"".join(b"\x00" + bytes(v for c in row for v in c) for row in px)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets/textures/splash_bg.png")
