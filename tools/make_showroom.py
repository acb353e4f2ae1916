#!/usr/bin/env python3
"""Writes the garage's showroom (assets/scenes/garage_showroom.json): the stage the car stands on
(a dark floor to the horizon, a lighter turntable disc with a glowing rim, a ring of light panels
overhead that the paint reflects), the focus points and glide goals of the garage camera, the
frame the cars stand in (turned a little towards the camera) with the zones round it where the
orbiting camera faces a part, and the idle camera flights of the menu view.

The builder adds one car per catalogue entry under GarageVehicles and links the file to the
menu's cameras and the garage screens' part markers. The cameras' own places come from here too
(camera_poses), written by assets/ui/make_menu_panels.py into the menu scene.

Metres; the car stands at the origin facing +Z before the frame's turn.

Run from the repository root:  python3 tools/make_showroom.py
"""
import math
import os

from scenefile import write_json

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The cars' frame: turned so the garage camera sees the car three-quarters from the front.
CAR_TURN = -30

# Focus points (what the camera looks at) and glide goals (where it flies to), in the car's frame.
POINTS = [
    ("vehicle", [0, 0.7, 0]),
    ("rims", [-0.9, 0.35, 1.4]),
    ("spoiler", [0, 1.1, -2.0]),
    ("skooper", [0, 1.0, 1.0]),
    ("smoke", [0, 0.3, -2.3]),
    ("RimsCamPoint", [-3.2, 0.8, 2.6]),
    ("SpoilerCamPoint", [0.5, 2.4, -5.0]),
    ("SkooperCamPoint", [0.5, 2.6, 4.2]),
    ("ExhaustCamPoint", [1.2, 0.6, -4.6]),
    ("DefaultPosition", [5.5, 2.0, 4.5]),   # where the garage camera rests
]
UNLOCKED_CAM_AT = [3.5, 1.2, 4.0]           # the car-unlocked view, in the world
UNLOCKED_CAM_FOV = 35
HALL = [0.05, 0.055, 0.07, 1]               # the garage camera's background: the hall, not the sky

# The zones beside each door, before the hood and behind the trunk, over the whole orbit's reach
# (radius 5 to 10, pitch 1 to 20 degrees), with the flag of the part each one faces.
ZONES = [
    ("LeftDoorZone", [-7.5, 2, 0], "leftdoor"),
    ("RightDoorZone", [7.5, 2, 0], "rightdoor"),
    ("HoodZone", [0, 2, 7.5], "hood"),
    ("TrunkZone", [0, 2, -7.5], "trunk"),
]
ZONE_SIZE = [6, 8, 6]

# The menu view's idle flights round the car; the garage plays one at a time. Every flight stays
# below the light panels (4.2 m up): flying down through their ring filled the view with a panel.
FLIGHTS = [
    [[6, 2.2, 6], [-6, 2.8, 6], [-6, 2.2, -6], [6, 2.8, -6]],
    [[2, 1.0, 7], [7, 3.5, 0], [2, 1.0, -7]],
    [[0, 3.9, 3.5], [5, 3, 5], [-5, 3, 5], [0, 3.9, 3.5]],
]


def num(x):
    """A float rounded for the file, whole numbers as integers."""
    x = round(x, 6)
    return int(x) if x == int(x) else x


def turned(p, degrees):
    """`p` turned about +Y by `degrees`, as the engine turns a child by its parent."""
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c]


def look_rotation(at, target):
    """The quaternion [w, x, y, z] that turns +Z from `at` towards `target`, +Y up."""
    d = [t - a for a, t in zip(at, target)]
    yaw = math.atan2(d[0], d[2])
    pitch = -math.atan2(d[1], math.hypot(d[0], d[2]))
    cy, sy = math.cos(yaw / 2), math.sin(yaw / 2)
    cp, sp = math.cos(pitch / 2), math.sin(pitch / 2)
    # Yaw about Y after pitch about X.
    return [num(cy * cp), num(cy * sp), num(sy * cp), num(-sy * sp)]


def point(name):
    return dict(POINTS)[name]


def camera_poses():
    """Where the menu scene puts the garage camera and the car-unlocked camera, facing the car."""
    vehicle = turned(point("vehicle"), CAR_TURN)
    rest = [num(v) for v in turned(point("DefaultPosition"), CAR_TURN)]
    return {
        "GarageCam": {"position": rest, "rotation": look_rotation(rest, vehicle), "clearColor": HALL},
        "CarUnlockedCam": {"position": UNLOCKED_CAM_AT, "rotation": look_rotation(UNLOCKED_CAM_AT, vehicle),
                           "fieldOfView": UNLOCKED_CAM_FOV},
    }


def shape(name, kind, size, color, at, emission=None, segments=None, turn=None):
    renderer = {"class": "MeshRenderer", "shape": kind, "size": size, "color": color}
    if segments:
        renderer["segments"] = segments
    if emission:
        renderer["emission"] = emission
    transform = {"position": at}
    if turn is not None:
        transform["rotation"] = [0, turn, 0]
    return {"name": name, "transform": transform, "components": [renderer]}


def stage():
    panels = []
    for i in range(4):
        a = 45 + 90 * i
        at = [num(math.sin(math.radians(a)) * 3), 4.2, num(math.cos(math.radians(a)) * 3)]
        panels.append(shape("LightPanel_%d" % i, "box", [3.2, 0.06, 0.5], [1, 1, 1, 1], at, [0.95, 0.95, 0.9], turn=(a + 90) % 360))
    return {"name": "ShowroomStage", "children": [
        shape("Floor", "plane", [400, 0, 400], [0.13, 0.14, 0.17, 1], [0, -0.01, 0]),
        shape("Turntable", "cylinder", [3.4, 0.04, 0], [0.32, 0.33, 0.37, 1], [0, 0, 0], segments=48),
        shape("TurntableRim", "cylinder", [3.55, 0.02, 0], [0.75, 0.45, 0.12, 1], [0, -0.005, 0], [0.12, 0.07, 0.02],
              segments=48),
    ] + panels}


def points():
    return {"name": "ShowroomPoints", "transform": {"rotation": [0, CAR_TURN, 0]},
            "children": [{"name": n, "transform": {"position": p}} for n, p in POINTS]}


def cars():
    zones = [{"name": n, "transform": {"position": at}, "components": [
        {"class": "BoxCollider", "size": ZONE_SIZE, "isTrigger": True},
        {"class": "Canvas3D_Trigger", flag: True}]} for n, at, flag in ZONES]
    return {"name": "GarageVehicles", "transform": {"rotation": [0, CAR_TURN, 0]},
            "children": [{"name": "PartZones", "children": zones}]}


def flights():
    return {"name": "CameraFlights", "children": [
        {"name": "CamFlight_%d" % i, "active": False, "components": [
            {"class": "CameraPath", "waypoints": path, "lookAt": "ShowroomPoints/vehicle", "duration": 10 + 2 * i}]}
        for i, path in enumerate(FLIGHTS)]}


def main():
    write_json(os.path.join(ROOT, "assets", "scenes", "garage_showroom.json"), {
        "version": 1,
        "comment": "The garage's showroom: the stage, the camera's focus points and glide goals, the cars' frame with "
                   "the part zones, and the menu view's idle flights. Written by tools/make_showroom.py.",
        "objects": [stage(), points(), cars(), flights()]})


if __name__ == "__main__":
    main()
