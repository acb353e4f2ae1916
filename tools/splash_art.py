#!/usr/bin/env python3
"""Draws the pictures of the boot splash and the loading screen into assets/textures/:
splash_bg (a dusk sky over a city skyline and a road running to the horizon), loading_city (the
same road at night), loading_stunts (a ramp under a day sky), loading_parking (parking bays seen
from above). Plain Python, no image library; seeded, so the pictures are the same on every run.

    python3 tools/splash_art.py [FOLDER]
"""
import os
import random
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "."))
from pngfile import write_png as save_png  # noqa: E402  (the art scripts' one PNG writer)

W, H = 640, 360
HORIZON = int(H * 0.60)  # rows from the top


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


DUSK = ((10, 14, 38), (58, 40, 92), (236, 126, 64))
NIGHT = ((4, 6, 16), (14, 18, 44), (52, 44, 88))


def sky(y, colours):
    top, mid, low = colours
    t = y / HORIZON
    if t < 0.6:
        return lerp(top, mid, t / 0.6)
    return lerp(mid, low, (t - 0.6) / 0.4)


def road_scene(colours, sun, lit_share):
    rnd = random.Random(7)
    px = [[(0, 0, 0)] * W for _ in range(H)]
    for y in range(HORIZON):
        row = sky(y, colours)
        px[y] = [row] * W
    # A low sun to the right, blended into the sky.
    sx, sy, sr = int(W * 0.74), HORIZON - 14, 34
    for y in range(max(0, sy - sr * 3), HORIZON if sun else 0):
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
                if rnd.random() < lit_share:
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
    return px


def stunts_scene():
    rnd = random.Random(11)
    px = []
    for y in range(H):
        if y < HORIZON:
            px.append([lerp((70, 140, 220), (190, 220, 245), y / HORIZON)] * W)
        else:
            t = (y - HORIZON) / (H - HORIZON)
            px.append([lerp((120, 150, 90), (70, 96, 52), t)] * W)
    # A striped ramp rising to the right, standing on the ground.
    x0, x1, base, top = int(W * 0.22), int(W * 0.70), HORIZON + 70, HORIZON - 90
    for x in range(x0, x1):
        t = (x - x0) / (x1 - x0)
        ytop = int(base - (base - top) * t * t)
        stripe = ((x - x0) // 18) % 2 == 0
        for y in range(ytop, base):
            px[y][x] = (236, 120, 40) if stripe else (245, 236, 226)
    for x in range(x1, x1 + 14):  # the ramp's back
        for y in range(top, base):
            px[y][x] = (90, 60, 40)
    # A few clouds.
    for _ in range(6):
        cx, cy, r = rnd.randint(0, W), rnd.randint(20, HORIZON - 120), rnd.randint(14, 30)
        for y in range(max(0, cy - r), min(H, cy + r)):
            for x in range(max(0, cx - 3 * r), min(W, cx + 3 * r)):
                if ((x - cx) / 3) ** 2 + (y - cy) ** 2 < r * r:
                    px[y][x] = lerp(px[y][x], (255, 255, 255), 0.8)
    return px


def parking_scene():
    rnd = random.Random(5)
    px = [[(46, 47, 54)] * W for _ in range(H)]
    colours = [(200, 40, 40), (40, 90, 200), (230, 200, 60), (220, 220, 225), (30, 30, 34)]
    bay_w, bay_h = 64, 110
    for row_top in (30, H - 30 - bay_h):
        for i, x in enumerate(range(16, W - bay_w, bay_w)):
            for y in range(row_top, row_top + bay_h):  # bay divider lines
                for dx in range(3):
                    px[y][x + dx] = (235, 235, 235)
            if rnd.random() < 0.6 and i != 4:  # parked cars; bay 4 of each row is free
                c = rnd.choice(colours)
                for y in range(row_top + 14, row_top + bay_h - 14):
                    for xx in range(x + 12, x + bay_w - 9):
                        px[y][xx] = c
                for y in range(row_top + 36, row_top + 60):  # windscreen
                    for xx in range(x + 16, x + bay_w - 13):
                        px[y][xx] = (40, 60, 80)
    # The free bay of the lower row, marked as the target.
    x = 16 + 4 * bay_w
    for y in range(H - 30 - bay_h + 8, H - 38):
        for xx in range(x + 8, x + bay_w - 5):
            if y < H - 30 - bay_h + 12 or y > H - 42 or xx < x + 12 or xx > x + bay_w - 9:
                px[y][xx] = (90, 220, 90)
    return px


def write_png(out, px):
    save_png(out, len(px[0]), len(px), [bytes(v for c in row for v in c) for row in px])


def main(folder):
    write_png(os.path.join(folder, "splash_bg.png"), road_scene(DUSK, True, 0.18))
    write_png(os.path.join(folder, "loading_city.png"), road_scene(NIGHT, False, 0.35))
    write_png(os.path.join(folder, "loading_stunts.png"), stunts_scene())
    write_png(os.path.join(folder, "loading_parking.png"), parking_scene())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets/textures")
