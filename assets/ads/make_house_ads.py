#!/usr/bin/env python3
"""Writes the house ads' art (the game's own creatives) as PNGs into this folder.

Full-screen cards (480 x 270, drawn to fill the screen): a sky, a road running to the horizon
and a car in profile in its catalogue colour, or the stunt ramp and the parking bay for the modes
and levels. Banners (320 x 50) and rectangles (300 x 250) are smaller crops of the same scenes.
The headline and the line under it are texts of assets/ads/sdk.json, drawn by the game over the
picture. Run it again after changing a scene: `python3 assets/ads/make_house_ads.py`.
"""
import math
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools"))
from pngfile import clamp_byte, write_png as save_png  # noqa: E402  (the art scripts' one PNG writer)

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, w, h, pixel):
    rows = [bytes(clamp_byte(c) for x in range(w) for c in pixel(x, y)) for y in range(h)]
    save_png(os.path.join(HERE, name + ".png"), w, h, rows)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def sky_and_road(u, v, top, bottom):
    """u, v in 0..1 (v down). A gradient sky over a road that narrows to the horizon at v = 0.55."""
    horizon = 0.55
    if v < horizon:
        return mix(top, bottom, v / horizon)
    depth = (v - horizon) / (1 - horizon)
    half = 0.04 + 0.46 * depth
    if abs(u - 0.5) < half:
        stripe = abs(u - 0.5) < half * 0.04 and int(depth * 12) % 2 == 0
        return (235, 225, 120) if stripe else mix((60, 62, 66), (38, 40, 44), depth)
    return mix((52, 96, 58), (30, 64, 36), depth)


def car(u, v, colour, cx=0.5, cy=0.68, s=1.0):
    """A car in profile centred at (cx, cy); None where there is no car."""
    x = (u - cx) / s
    y = (v - cy) / s
    # Wheels.
    for wx in (-0.16, 0.16):
        d = math.hypot((x - wx) * 1.78, y - 0.06)
        if d < 0.055:
            return (200, 200, 205) if d < 0.025 else (18, 18, 20)
    # Body and cabin (the picture is 16:9: x is scaled to keep the shapes round).
    if -0.27 < x < 0.27 and -0.02 < y < 0.06:
        return mix(colour, tuple(c * 0.6 for c in colour), (y + 0.02) / 0.08)
    if -0.14 < x < 0.12 and -0.09 < y <= -0.02 and (x - 0.12) * -0.6 > -(y + 0.02) * 0.9 - 0.02:
        glass = -0.12 < x < 0.09 and -0.08 < y < -0.03
        return (150, 200, 230) if glass else colour
    return None


def ramp(u, v):
    if 0.55 < u < 0.9 and v > 0.8 - (u - 0.55) * 0.9 and v < 0.82:
        return mix((230, 120, 40), (150, 70, 20), (0.82 - v) * 4)
    return None


def bay(u, v):
    if 0.3 < u < 0.7 and 0.72 < v < 0.95:
        edge = u < 0.315 or u > 0.685 or v < 0.735
        return (245, 245, 245) if edge else None
    return None


CARS = {
    "vivo": (200, 30, 30),
    "corsair": (235, 235, 235),
    "sable": (30, 70, 200),
    "kestrel": (240, 200, 30),
    "aurel": (212, 175, 55),
}
SKIES = {
    "day": ((70, 130, 210), (190, 220, 245)),
    "dusk": ((40, 30, 90), (245, 140, 80)),
    "night": ((8, 10, 30), (40, 50, 100)),
}


def fullscreen(name, sky, layers):
    top, bottom = SKIES[sky]

    def px(x, y):
        u, v = x / 479, y / 269
        for layer in layers:
            c = layer(u, v)
            if c is not None:
                return c
        return sky_and_road(u, v, top, bottom)

    write_png(name, 480, 270, px)


for key, colour in CARS.items():
    fullscreen("house_" + key, "day" if key in ("vivo", "sable") else "dusk", [lambda u, v, c=colour: car(u, v, c)])
fullscreen("house_stunts", "dusk", [lambda u, v: car(u, v, (30, 70, 200), cx=0.35, s=0.8), ramp])
fullscreen("house_parking", "night", [bay, lambda u, v: car(u, v, (200, 30, 30), cy=0.66, s=0.7)])


def banner(name, colour, sky):
    top, bottom = SKIES[sky]

    def px(x, y):
        u, v = x / 319, y / 49
        # A strip: the sky fading to the right, a small car on the left.
        c = car(u * 0.18 + 0.41, 0.55 + v * 0.25, colour, s=1.0) if u < 0.2 else None
        return c if c is not None else mix(top, bottom, u * 0.8 + v * 0.2)

    write_png(name, 320, 50, px)


def rectangle(name, colour, sky):
    top, bottom = SKIES[sky]

    def px(x, y):
        u, v = x / 299, 0.2 + y / 249 * 0.8
        c = car(u, v, colour, cy=0.72, s=1.5)
        return c if c is not None else sky_and_road(u, v, top, bottom)

    write_png(name, 300, 250, px)


banner("banner_kestrel", CARS["kestrel"], "dusk")
banner("banner_sable", CARS["sable"], "day")
rectangle("mrec_aurel", CARS["aurel"], "dusk")
rectangle("mrec_corsair", CARS["corsair"], "day")
