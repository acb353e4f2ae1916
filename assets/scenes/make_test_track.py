#!/usr/bin/env python3
"""Writes assets/scenes/test_track.json: the proving ground for the car physics (--scene
TestTrack). Flat ground, a gentle ramp and a steep kicker, a slalom of cones 15 m apart on
alternating sides, a 40 x 60 m low-friction patch (wet ice) and a timing gate across the start
straight, and the shared on-screen driving controls. The builder adds the player's car and its
camera.

Run: python3 assets/scenes/make_test_track.py
"""
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools"))
from scenefile import write_json  # noqa: E402  (the generators' one JSON writer)

HERE = os.path.dirname(os.path.abspath(__file__))
BOX, VOLUME = 0, 4  # TrackPiece.shape


def piece(name, at, size, color, friction=1.0, rot=None, shape=BOX, extra=None):
    t = {"position": at}
    if rot:
        t["rotation"] = rot
    c = {"class": "TrackPiece", "shape": shape, "size": size, "color": color}
    if friction != 1.0:
        c["friction"] = friction
    return {"name": name, "transform": t, "components": [c] + (extra or [])}


def main():
    objects = [
        piece("Ground", [0, -1, 0], [400, 2, 400], [0.35, 0.4, 0.35, 1]),
        piece("Ramp_Low", [0, 0.6, 60], [8, 0.4, 16], [0.6, 0.6, 0.65, 1], rot=[-8, 0, 0]),
        piece("Ramp_Kicker", [20, 1.0, 60], [6, 0.4, 10], [0.7, 0.5, 0.3, 1], rot=[-18, 0, 0]),
        piece("IcePatch", [40, 0.01, 40], [40, 0.02, 60], [0.75, 0.85, 1, 1], friction=0.15),
        piece("TimingGate", [0, 2, 25], [12, 4, 1], [0, 0, 0, 0], shape=VOLUME, extra=[{"class": "TimingGate"}]),
    ]
    for i in range(8):
        x = -30.0 + (2.5 if i % 2 else -2.5)
        objects.append({"name": "Cone_%d" % i, "transform": {"position": [x, 0.4, 20.0 + 15.0 * i]},
                        "components": [{"class": "TrackCone"}]})
    # The on-screen arrows and pedals every driving scene shares.
    objects.append({"name": "TrackCanvas", "components": [{"class": "Canvas", "sortOrder": 1}],
                    "children": [{"name": "TouchControls", "template": "ui/touch_controls.json"}]})
    doc = {"version": 1,
           "comment": "The test track (written by make_test_track.py): ground, two ramps, a slalom, an ice "
                      "patch, a timing gate and the shared on-screen controls. The builder adds the player's car.",
           "objects": objects}
    write_json(os.path.join(HERE, "test_track.json"), doc)


if __name__ == "__main__":
    main()
