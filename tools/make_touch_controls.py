#!/usr/bin/env python3
"""Writes assets/ui/touch_controls.json: the on-screen driving controls every driving scene
instantiates ("template": "ui/touch_controls.json"): the steering arrows for the left thumb, the
pedals, handbrake and boost for the right one.

Sizes are for thumbs. Canvas units are a 1280 x 720 reference; on a 6-inch phone held in
landscape (about 68 mm of screen height, some 650 units) a unit is about 0.1 mm: the arrows and
pedals (170 units) are about 17 mm across and the handbrake and boost (110 units high) about
11 mm, with 16-unit gaps so a thumb does not catch two at once. Each group keeps 24 units off the
safe area's edges; the steering group ends where the bar speedometer (bottom centre) begins.

The root (VehicleTouchControls) stretches itself over the screen's safe area; its direct
children are the groups it mirrors for left-handed play, so a scene adds a control of its own
(a timed boost button) as one more direct child of the instance, and it mirrors with the rest.
Run it again after changing the layout: `python3 tools/make_touch_controls.py`.
"""
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "."))
from scenefile import fill, text, write_json  # noqa: E402  (the generators' one JSON writer)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

MARGIN = 24   # group to the safe area's edge
GAP = 16      # between two controls
PAD = 170     # arrows and pedals
SMALL = 110   # handbrake and boost height
THROTTLE_H = 230


def rect(anchor, pos, size):
    return {"anchor": list(anchor), "pivot": list(anchor), "position": list(pos), "size": list(size)}


def control(name, caption, axis, value, anchor, pos, size, color, icon=None, font=30):
    kids = [{"name": "Label", "rect": fill(), "components": [text(caption, font, (1, 1, 1, 0.95), 4, True)]}]
    if icon:
        kids.append({"name": "Icon", "rect": {"anchor": [0.5, 0.5], "position": [0, 0], "size": [110, 110]},
                     "components": [{"class": "Image", "sprite": icon, "color": [1, 1, 1, 0.9], "raycastTarget": False}]})
    return {"name": name, "rect": rect(anchor, pos, size),
            "components": [{"class": "Image", "color": list(color)},
                           {"class": "AxisButton", "axis": axis, "value": value}],
            "children": kids}


def group(name, anchor, pos, size, children):
    return {"name": name, "rect": rect(anchor, pos, size), "children": children}


def layout():
    # Dark glass with a colour per pedal: white captions read on it over sky, asphalt and grass.
    glass = (0.04, 0.05, 0.07, 0.45)
    steer = group("SteerGroup", [0, 0], [MARGIN, MARGIN], [2 * PAD + GAP, PAD], [
        control("SteerLeft", "", "Steering", -1, [0, 0], [0, 0], [PAD, PAD], glass, "ui/hud_arrow_left.png"),
        control("SteerRight", "", "Steering", 1, [0, 0], [PAD + GAP, 0], [PAD, PAD], glass, "ui/hud_arrow_right.png"),
    ])
    # Throttle at the outer edge, where the thumb rests; brake inside it; the extras above.
    pedals = group("PedalGroup", [1, 0], [-MARGIN, MARGIN], [2 * PAD + GAP, THROTTLE_H + GAP + SMALL], [
        control("Throttle", "GAS", "Throttle", 1, [1, 0], [0, 0], [PAD, THROTTLE_H], (0.12, 0.55, 0.27, 0.6)),
        control("Brake", "BRAKE", "Brake", 1, [1, 0], [-(PAD + GAP), 0], [PAD, PAD], (0.7, 0.16, 0.14, 0.6)),
        control("Boost", "BOOST", "Boost", 1, [1, 0], [0, THROTTLE_H + GAP], [PAD, SMALL], (0.93, 0.55, 0.12, 0.6),
                font=26),
        control("Handbrake", "HANDBRAKE", "Handbrake", 1, [1, 0], [-(PAD + GAP), PAD + GAP], [PAD, SMALL], glass,
                font=22),
    ])
    return {"name": "TouchControls", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"class": "VehicleTouchControls"}], "children": [steer, pedals]}


def main():
    doc = {"version": 1, "comment": "The driving scenes' on-screen controls, written by tools/make_touch_controls.py.",
           "objects": [layout()]}
    write_json(os.path.join(ROOT, "ui", "touch_controls.json"), doc)


if __name__ == "__main__":
    main()
