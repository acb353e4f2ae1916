#!/usr/bin/env python3
"""Draws the garage's car thumbnails (assets/ui/cars/icon_<car>.png): each catalogue car seen
from the side in its body colour, shaped by its length and height, on a clear background. Reads
assets/catalogue/cars.json; run it again after adding a car or changing its shape or colour."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_icons import png  # noqa: E402  (the menu pictures' PNG writer)

COLOURS = {"Black": (30, 30, 34), "White": (235, 235, 238), "Gray": (128, 130, 136), "Gold": (212, 170, 60),
           "Green": (46, 160, 80), "Red": (214, 40, 40), "Orange": (235, 120, 30), "Blue": (40, 90, 200),
           "Yellow": (240, 205, 40)}
W, H = 256, 128


def thumbnail(car):
    m = car["model"]
    body = COLOURS.get(car.get("BodyColor", "Red"), (200, 40, 40))
    length, height, r = m["length"], m["height"], m["wheelRadius"]
    # One unit is the frame's height (128 px) both ways; x runs -1..1 across, y 0..1 down.
    scale = min(0.9 / (length / 2.0), 0.72 / height)        # the longest and the tallest car fit
    half = length / 2 * scale
    wheel = r * scale
    ground = 0.86
    sill = ground - wheel * 0.9
    roof = ground - height * scale
    belt = sill - (sill - roof) * 0.5
    cabin_front, cabin_back = 0.28 * half, -0.55 * half
    if car.get("Class") == "A":                              # sports cars: a lower, longer glasshouse
        cabin_front, cabin_back = 0.36 * half, -0.45 * half
    axles = (-0.62 * half, 0.62 * half)

    def pixel(u, v):
        x = (u - 0.5) * 2                                     # -1..1, nose to the right
        y = v
        for ax in axles:                                      # wheels: tyre, rim
            d = ((x - ax) ** 2 * (W / H) ** 2 / 4 + (y - (ground - wheel)) ** 2) ** 0.5
            if d < wheel * 0.55:
                return (190, 190, 196, 255)
            if d < wheel:
                return (18, 18, 20, 255)
        if -half <= x <= half and belt <= y <= sill:           # lower body, rounded at the ends
            end = min(x + half, half - x) / (0.12 * half)
            if end >= 1 or (y - belt) / (sill - belt) < end + 0.2:
                shade = 1.0 - 0.35 * (y - belt) / (sill - belt)
                return tuple(int(c * shade) for c in body) + (255,)
        if roof <= y < belt:                                  # cabin: slanted screens, dark glass
            t = (y - roof) / (belt - roof)
            front = cabin_front + t * 0.22 * half
            back = cabin_back - t * 0.18 * half
            if back <= x <= front:
                inner = back + 0.05 * half < x < front - 0.05 * half and t > 0.15
                return (40, 48, 62, 255) if inner else tuple(body) + (255,)
        if ground - 0.015 < y < ground + 0.03 and abs(x) < half * 1.05:   # shadow on the ground
            return (0, 0, 0, 70)
        return (0, 0, 0, 0)

    return pixel


def main():
    with open(os.path.join(HERE, "..", "catalogue", "cars.json")) as f:
        cars = json.load(f)["cars"]
    out = os.path.join(HERE, "cars")
    os.makedirs(out, exist_ok=True)
    for car in cars:
        name = car["recordName"].split("_")[-1].lower()
        png(os.path.join("cars", f"icon_{name}.png"), W, H, thumbnail(car))


if __name__ == "__main__":
    main()
