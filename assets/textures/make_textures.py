#!/usr/bin/env python3
"""Writes the garage's body and tyre textures as small PNGs (64 x 64, RGB) into this folder.

Body vinyls and base textures are drawn from simple patterns; each tyre tread has a colour
texture and a tangent-space normal map computed from the tread's height pattern. Run it again
after changing a pattern: `python3 assets/textures/make_textures.py`.
"""
import math
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools"))
from pngfile import clamp_byte, write_png as save_png  # noqa: E402  (the art scripts' one PNG writer)

SIZE = 64
HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, pixel):
    rows = [bytes(clamp_byte(c) for x in range(SIZE) for c in pixel(x, y)) for y in range(SIZE)]
    save_png(os.path.join(HERE, name + ".png"), SIZE, SIZE, rows)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# Body textures: white areas take the paint-free look of the vinyl, colours are the decal.
VINYLS = {
    "vivo_vinyl_flames": lambda x, y: (240, 80 + 120 * ((y + 8 * math.sin(x / 5)) % 16 < 8), 20)
    if y > 40 + 10 * math.sin(x / 6) else (250, 250, 250),
    "vinyl_stripes": lambda x, y: (20, 20, 20) if 24 <= x < 30 or 34 <= x < 40 else (250, 250, 250),
    "vinyl_checker": lambda x, y: (15, 15, 15) if (x // 8 + y // 8) % 2 else (245, 245, 245),
    "corsair_vinyl_wave": lambda x, y: mix((30, 90, 200), (250, 250, 250), (math.sin(x / 6 + y / 10) + 1) / 2),
    "sable_vinyl_tribal": lambda x, y: (25, 25, 25) if abs(math.sin(x / 7) * 20 - (y - 32)) < 4 else (240, 240, 240),
    "sable_vinyl_carbon": lambda x, y: (40, 40, 44) if ((x + y) // 3) % 2 else (70, 70, 76),
    "kestrel_vinyl_racing": lambda x, y: (220, 30, 30) if 28 <= x < 36 else (250, 250, 250) if x % 20 else (30, 30, 30),
    "kestrel_vinyl_shards": lambda x, y: mix((250, 200, 20), (20, 20, 20), ((x * 7 + y * 13) % 29) / 29),
    "aurel_vinyl_prism": lambda x, y: (128 + 127 * math.sin(x / 9), 128 + 127 * math.sin(y / 9 + 2), 128 + 127 * math.sin((x + y) / 9 + 4)),
    "sable_base": lambda x, y: (235 + 10 * ((x + y) % 2), 235, 235),
    "aurel_base": lambda x, y: mix((255, 255, 255), (225, 225, 230), y / SIZE),
}

# Tyre treads: height 0..1 of the rubber surface (1 = tread block, 0 = groove).
TREADS = {
    "tyre_street": lambda x, y: 0.0 if x % 16 < 2 or (y % 12 < 2 and x % 32 > 16) else 1.0,
    "tyre_sport": lambda x, y: 0.0 if (x + y // 2) % 12 < 2 else 1.0,
    "tyre_offroad": lambda x, y: 1.0 if (x // 10 + y // 10) % 2 and x % 10 > 2 and y % 10 > 2 else 0.0,
    "tyre_slick": lambda x, y: 1.0 if 6 < x < 58 else 0.6,
}


def main():
    for name, pattern in VINYLS.items():
        write_png(name, pattern)
    for name, height in TREADS.items():
        write_png(name, lambda x, y, h=height: (20 + 30 * h(x, y),) * 3)

        def normal(x, y, h=height, strength=2.0):
            dx = (h((x + 1) % SIZE, y) - h((x - 1) % SIZE, y)) * strength
            dy = (h(x, (y + 1) % SIZE) - h(x, (y - 1) % SIZE)) * strength
            n = (-dx, -dy, 1.0)
            length = math.sqrt(sum(c * c for c in n))
            return tuple((c / length * 0.5 + 0.5) * 255 for c in n)

        write_png(name + "_normal", normal)


if __name__ == "__main__":
    main()
