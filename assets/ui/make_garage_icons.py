#!/usr/bin/env python3
"""Draws the garage's item and upgrade pictures (rim, tyre, vinyl, spoiler, skooper, the three
upgrade icons, the part marker of the inspection view) as PNG files next to this script.
Run it again after changing a shape."""
import math
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_icons import png  # noqa: E402  (the menu pictures' PNG writer)

CLEAR = (0, 0, 0, 0)
WHITE = (242, 242, 247, 255)
LIGHT = (190, 196, 210, 255)
DARK = (40, 42, 50, 255)
BLUE = (64, 150, 242, 255)
GOLD = (255, 200, 80, 255)


def polar(x, y, cx=0.5, cy=0.5):
    dx, dy = x - cx, y - cy
    return math.hypot(dx, dy), math.atan2(dy, dx)


def in_poly(x, y, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def rim(x, y):
    d, a = polar(x, y)
    if d > 0.46:
        return CLEAR
    if d > 0.36:
        return DARK  # the tyre round the rim
    if d > 0.31 or d < 0.08:
        return LIGHT
    # Five spokes.
    spoke = abs(((a / (2 * math.pi / 5)) % 1) - 0.5)
    return WHITE if spoke > 0.38 else (70, 74, 86, 255)


def tyre(x, y):
    d, a = polar(x, y)
    if d > 0.46 or d < 0.2:
        return CLEAR
    if d > 0.36:
        # Tread blocks round the edge.
        return DARK if ((a / (2 * math.pi / 16)) % 1) < 0.6 else (24, 25, 30, 255)
    return (56, 58, 66, 255) if d > 0.26 else LIGHT


def car_side(x, y):
    body = in_poly(x, y, [(0.06, 0.72), (0.06, 0.55), (0.28, 0.5), (0.4, 0.32), (0.68, 0.32), (0.8, 0.5), (0.94, 0.55),
                          (0.94, 0.72)])
    wheel = any(math.hypot(x - cx, y - 0.73) < 0.1 for cx in (0.26, 0.74))
    return body, wheel


def vinyl(x, y):
    body, wheel = car_side(x, y)
    if wheel:
        return DARK
    if not body:
        return CLEAR
    # Two diagonal stripes over the body.
    s = (x + y * 0.6) % 0.3
    return GOLD if s < 0.08 else BLUE


def spoiler(x, y):
    body, wheel = car_side(x, y)
    wing = in_poly(x, y, [(0.02, 0.3), (0.3, 0.26), (0.3, 0.34), (0.02, 0.36)])
    post = 0.13 < x < 0.18 and 0.34 <= y < 0.54
    if wing or post:
        return GOLD
    if wheel:
        return DARK
    return LIGHT if body else CLEAR


def skooper(x, y):
    body, wheel = car_side(x, y)
    scoop = in_poly(x, y, [(0.7, 0.5), (0.78, 0.38), (0.9, 0.42), (0.9, 0.5)])
    if scoop:
        return GOLD
    if wheel:
        return DARK
    return LIGHT if body else CLEAR


def gauge(x, y):
    # A speedometer: an arc with a needle near the top of the scale.
    d, a = polar(x, y, 0.5, 0.58)
    deg = math.degrees(a)
    if 0.34 < d < 0.44 and (deg < 20 or deg > 160):
        return GOLD if -60 < deg < 20 else WHITE
    nx, ny = math.cos(math.radians(-40)), math.sin(math.radians(-40))
    t = (x - 0.5) * nx + (y - 0.58) * ny
    off = abs((x - 0.5) * ny - (y - 0.58) * nx)
    if 0 <= t < 0.32 and off < 0.03:
        return GOLD
    if d < 0.06:
        return WHITE
    return CLEAR


def chevrons(x, y):
    # Three forward chevrons: acceleration.
    for k, shade in ((0, LIGHT), (1, WHITE), (2, GOLD)):
        cx = 0.22 + 0.22 * k
        if abs(y - 0.5) < 0.34 and 0 < (x - cx) + abs(y - 0.5) * 0.6 < 0.12:
            return shade
    return CLEAR


def wheel_icon(x, y):
    # A steering wheel: handling.
    d, a = polar(x, y)
    if 0.34 < d < 0.44:
        return WHITE
    if d < 0.1:
        return GOLD
    deg = math.degrees(a) % 360
    for spoke in (0, 180, 90):
        diff = min(abs(deg - spoke), 360 - abs(deg - spoke))
        if d < 0.36 and diff * math.pi / 180 * d < 0.035:
            return LIGHT
    return CLEAR


def marker(x, y):
    # A round marker with a plus: "open this part".
    d, _ = polar(x, y)
    if d > 0.46:
        return CLEAR
    if d > 0.38:
        return WHITE
    if (abs(x - 0.5) < 0.06 and abs(y - 0.5) < 0.24) or (abs(y - 0.5) < 0.06 and abs(x - 0.5) < 0.24):
        return WHITE
    return (30, 120, 220, 220)


if __name__ == "__main__":
    png("item_rim.png", 64, 64, rim)
    png("item_tire.png", 64, 64, tyre)
    png("item_vinyl.png", 64, 64, vinyl)
    png("item_spoiler.png", 64, 64, spoiler)
    png("item_skooper.png", 64, 64, skooper)
    png("icon_spoiler.png", 48, 48, spoiler)
    png("icon_skooper.png", 48, 48, skooper)
    png("upgrade_speed.png", 96, 96, gauge)
    png("upgrade_acceleration.png", 96, 96, chevrons)
    png("upgrade_handling.png", 96, 96, wheel_icon)
    png("marker_open.png", 48, 48, marker)
