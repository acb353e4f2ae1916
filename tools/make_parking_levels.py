#!/usr/bin/env python3
"""Writes the parking missions: assets/levels/parking/mission_NN.json (one file per mission),
the lot they share (lot.json), and the routes the drive recorder follows to put the starting
car into each bay (tests/game/parking/drives/routes.json).

World axes: +Y up, a yaw of 0 faces +Z, a yaw of 90 faces +X. Lengths in metres. The starting
car is 3.8 m long and 1.7 m wide; the largest car of the garage is 5.2 x 2.05 m.

Difficulty rises with the index: wide open bays (0-4), rows of parked cars (5-8), reversing
into bays (9-13), parallel parking at a kerb (14-18), tight garages (19-23) and, last, a cone
slalom that ends reversing into a garage (24).

Run from the repository root:  python3 tools/make_parking_levels.py
"""
import math
import os
import sys
import random
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "."))
from scenefile import write_json  # noqa: E402  (the generators' one JSON writer)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "assets", "levels", "parking")
ROUTES = os.path.join(ROOT, "tests", "game", "parking", "drives", "routes.json")

BLOCK, PARKED_CAR, CONE, PAINT, TRIGGER, ARROW = 0, 1, 2, 3, 4, 5
CAR_COLOURS = [[0.75, 0.12, 0.1, 1], [0.15, 0.3, 0.65, 1], [0.85, 0.85, 0.82, 1], [0.2, 0.2, 0.22, 1],
               [0.2, 0.5, 0.3, 1], [0.8, 0.6, 0.15, 1], [0.45, 0.45, 0.5, 1], [0.55, 0.2, 0.45, 1]]
CONE_ORANGE = [1.0, 0.45, 0.05, 1]
CONCRETE = [0.62, 0.61, 0.58, 1]
BARRIER = [0.85, 0.75, 0.1, 1]
KERB = [0.72, 0.72, 0.7, 1]
LINE = [0.95, 0.95, 0.9, 1]
BAY_PAINT = [0.25, 0.55, 0.95, 1]


def r3(v):
    return [round(float(x), 3) for x in v]


def rot(yaw, v):
    """v (local x, z) turned by yaw degrees about +Y: world (x, z)."""
    a = math.radians(yaw)
    x, z = v
    return (x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a))


class Mission:
    def __init__(self, index, name):
        self.index = index
        self.name = name
        self.props = []
        self.route = []
        self.start = None
        self.bay = None

    def prop(self, name, kind, pos, size, color, yaw=0.0):
        self.props.append({"name": name, "transform": {"position": r3([pos[0], 0, pos[1]]), "rotation": r3([0, yaw, 0])},
                           "components": [{"class": "ParkingProp", "kind": kind, "size": r3(size), "color": color}]})

    def block(self, pos, size, yaw=0.0, color=CONCRETE, name="Wall"):
        self.prop(name, BLOCK, pos, size, color, yaw)

    def car(self, pos, yaw, rng, size=(1.8, 1.45, 4.3)):
        self.prop("ParkedCar", PARKED_CAR, pos, size, rng.choice(CAR_COLOURS), yaw)

    def cone(self, pos):
        self.prop("Cone", CONE, pos, (0.4, 0.7, 0.4), CONE_ORANGE)

    def paint(self, pos, size, yaw=0.0, color=LINE):
        self.prop("Line", PAINT, pos, size, color, yaw)

    def set_bay(self, pos, yaw, width, length, lines=True):
        """The target bay: centred at pos, the parked car faces `yaw`."""
        self.bay = (pos, yaw, width, length)
        if lines:
            for side in (-1, 1):
                dx, dz = rot(yaw, (side * width / 2, 0))
                self.paint((pos[0] + dx, pos[1] + dz), (0.12, 0.01, length), yaw, BAY_PAINT)
            dx, dz = rot(yaw, (0, length / 2))
            self.paint((pos[0] + dx, pos[1] + dz), (width, 0.01, 0.12), yaw, BAY_PAINT)

    def file(self):
        i = self.index
        root = f"Missions_{i}"
        (bx, bz), byaw, bw, bl = self.bay
        sx, sz, syaw = self.start
        cash = 150 + 40 * i
        diamonds = 1 + i // 5
        bay_children = [
            {"name": "ParkingOuterTrigger", "comment": "Parked while the car's body covers this box at the bay's centre.",
             "components": [{"class": "ParkingProp", "kind": TRIGGER, "size": [1.0, 1.0, 1.2], "color": [1, 1, 1, 1]},
                            {"class": "ParkingOuterTrigger"}]},
        ]
        # Corners 1..4: front left, front right, back right, back left; then the two ends.
        for n, (cx, cz) in enumerate([(-1, 1), (1, 1), (1, -1), (-1, -1)], start=1):
            bay_children.append({"name": f"ParkingTrigger_{n}", "transform": {"position": r3([cx * 0.6, 0, cz * 1.55])},
                                 "components": [{"class": "ParkingProp", "kind": TRIGGER, "size": [0.3, 0.9, 0.3], "color": [1, 1, 1, 1]},
                                                {"class": "ParkingTrigger", "tNum": n, "tManager": f"{root}/ParkingBay"}]})
        for name, z, t in (("TriggerFront", 1.75, 0), ("TriggerBack", -1.75, 1)):
            bay_children.append({"name": name, "transform": {"position": r3([0, 0, z])},
                                 "components": [{"class": "ParkingProp", "kind": TRIGGER, "size": [1.2, 0.9, 0.25], "color": [1, 1, 1, 1]},
                                                {"class": "TriggerFrontBack", "manager": f"{root}/ParkingBay", "triggerType": t}]})
        mission = {
            "name": root, "active": False,
            "comment": f"Parking mission {i}: {self.name}. Pays {cash} cash and {diamonds} diamonds.",
            "components": [{"class": "ParkingMission_Handler",
                            "MissionStartPosition": f"{root}/MissionStartPosition", "Arrow_3D": f"{root}/Arrow_3D",
                            "MissionCompleteReward_Cash": cash, "MissionCompleteReward_Diamond": diamonds}],
            "children": [
                {"name": "MissionStartPosition", "transform": {"position": r3([sx, 0, sz]), "rotation": r3([0, syaw, 0])}},
                {"name": "Arrow_3D", "transform": {"position": r3([bx, 2.4, bz])},
                 "components": [{"class": "ParkingProp", "kind": ARROW, "size": [1, 1.6, 1], "color": [1.0, 0.85, 0.1, 1]}]},
                {"name": "ParkingBay", "transform": {"position": r3([bx, 0, bz]), "rotation": r3([0, byaw, 0])},
                 "components": [{"class": "ParkingManager", "manager": "ParkingScene/Parking_Missions_Manager"}],
                 "children": bay_children},
                {"name": "Layout", "children": self.props},
            ],
        }
        return {"version": 1, "comment": f"Parking mission {i}: {self.name}. Written by tools/make_parking_levels.py.",
                "objects": [mission]}


# ---- routes: segments of points the recorder's autopilot follows, forward (+1) or reverse (-1)

def seg(direction, *points, speed=None):
    s = {"dir": direction, "points": [r3(p) for p in points]}
    if speed:
        s["kmh"] = speed
    return s


def arc(cx, cz, radius, a0, a1, steps=8):
    """Points on a circle (angles in degrees, measured from +X towards +Z)."""
    return [(cx + radius * math.cos(math.radians(a0 + (a1 - a0) * k / steps)),
             cz + radius * math.sin(math.radians(a0 + (a1 - a0) * k / steps))) for k in range(1, steps + 1)]


def row_of_bays(m, rng, count, width, length, target, head_z, cars, facing=0.0, head="wall"):
    """Bays side by side along X, their heads at z = head_z, cars parked facing `facing`.
    Returns the centre of bay `target`."""
    x0 = -(count - 1) * width / 2
    for k in range(count):
        x = x0 + k * width
        cz = head_z - length / 2
        if k != target and k in cars:
            m.car((x + rng.uniform(-0.15, 0.15), cz + rng.uniform(-0.2, 0.2)), facing + rng.uniform(-3, 3), rng)
        if k != target:
            for side in (-1, 1):
                m.paint((x + side * width / 2, cz), (0.12, 0.01, length - 0.4))
    if head == "wall":
        m.block((0, head_z + 0.6), (count * width + 4, 1.2, 0.3))
    elif head == "kerb":
        m.block((0, head_z + 0.25), (count * width + 4, 0.15, 0.3), color=KERB, name="Kerb")
    return (x0 + target * width, head_z - length / 2)


def open_bay(i):
    """Wide bays, few neighbours, the car starting in the aisle."""
    rng = random.Random(100 + i)
    m = Mission(i, ["First Bay", "Kerbside", "Open Lot", "Corner Spot", "Side Entry"][i])
    width = [3.8, 3.6, 3.5, 3.4, 3.3][i]
    target = [2, 1, 3, 0, 4][i]
    cars = set([[], [0], [2, 4], [1, 2], [2, 3]][i])
    bx, bz = row_of_bays(m, rng, 5, width, 5.5, target, 10, cars, head="kerb" if i < 2 else "wall")
    m.set_bay((bx, bz), 0, width, 5.5)
    # The start: in the aisle, facing the row; later ones off to the side, needing a turn in.
    offset = [0, -2, 5, 7, -9][i]
    m.start = (bx + offset, bz - 14, 0 if i < 3 else (25 if offset < 0 else -25))
    if i >= 3:
        m.start = (bx + offset, bz - 12, 90 if offset < 0 else -90)
    if i >= 2:
        m.cone((bx - width - 1.0, bz - 4.0))
        m.cone((bx + width + 1.0, bz - 4.5))
    sx, sz, _ = m.start
    if i < 3:
        m.route = [seg(1, (sx, sz + 3), (bx, bz - 6), (bx, bz - 3.5), (bx, bz))]
    else:
        # Along the aisle, then a turn into the bay.
        d = 1 if offset < 0 else -1
        m.route = [seg(1, (bx - d * 5.5, sz), *arc(bx, sz + 5.5, 5.5, 270 - d * 90, 270, 6)[:-1], (bx, bz - 4), (bx, bz))]
    return m


def row_mission(i):
    """A full row of parked cars and one free bay; cones and barriers in the aisle."""
    rng = random.Random(200 + i)
    k = i - 5
    m = Mission(i, ["Car Park Row", "Between Two", "Busy Row", "Pillar Bay"][k])
    width = [3.2, 3.0, 2.9, 2.9][k]
    count = 7
    target = [3, 2, 5, 1][k]
    cars = set(range(count)) - {target}
    bx, bz = row_of_bays(m, rng, count, width, 5.5, target, 10, cars)
    m.set_bay((bx, bz), 0, width, 5.5)
    # The opposite row across a 7 m aisle.
    ox = -(count - 1) * width / 2
    for j in range(count):
        if rng.random() < 0.8:
            m.car((ox + j * width, bz - 5.5 - 7.0), 180 + rng.uniform(-3, 3), rng)
    if k == 3:  # pillars between the bays
        for side in (-1, 1):
            m.block((bx + side * width / 2, bz + 2.2), (0.45, 2.6, 0.45), name="Pillar")
    m.start = (bx - 14 if k % 2 == 0 else bx + 14, bz - 9, 90 if k % 2 == 0 else -90)
    sx, sz, _ = m.start
    d = 1 if k % 2 == 0 else -1
    if k >= 1:
        m.block((sx + d * 4, sz - 2.6), (2.0, 0.9, 0.4), color=BARRIER, name="Barrier")
    m.route = [seg(1, (bx - d * 6.5, sz), *arc(bx - d * 1.5, sz + 5.0, 5.0, 270 - d * 90 + d * 10, 270 - d * 90 + d * 75, 6),
                   (bx, bz - 4.2), (bx, bz))]
    return m


def reverse_mission(i):
    """Drive past the bay along the aisle, then reverse into it: the car ends nose out."""
    rng = random.Random(300 + i)
    k = i - 9
    m = Mission(i, ["Back In", "Reverse Row", "Nose Out", "Loading Dock", "Backing Lane"][k])
    width = [3.6, 3.3, 3.1, 3.0, 2.9][k]
    count = 6
    target = [2, 3, 2, 4, 1][k]
    cars = set(range(count)) - {target} if k >= 1 else {0, 5}
    bx, bz = row_of_bays(m, rng, count, width, 5.5, target, 10, cars, facing=180)
    m.set_bay((bx, bz), 180, width, 5.5)
    aisle = bz - 5.5 / 2 - 3.6
    if k >= 2:
        for j in range(count):
            if rng.random() < 0.7:
                m.car((-(count - 1) * width / 2 + j * width, aisle - 3.6 - 2.9), 0, rng)
    if k >= 3:
        m.cone((bx - 5, aisle - 1.2))
        m.cone((bx + 8, aisle - 1.5))
    m.start = (bx - 16, aisle, 90)
    m.route = [seg(1, (bx - 8, aisle), (bx + 4.6, aisle)),
               seg(-1, *arc(bx + 4.6, aisle + 4.6, 4.6, 270, 180, 8), (bx, bz - 1.0), (bx, bz), speed=6)]
    return m


def parallel_mission(i):
    """A line of cars at a kerb with one gap: drive past it and reverse in."""
    rng = random.Random(400 + i)
    k = i - 14
    m = Mission(i, ["Parallel Pair", "Kerb Gap", "High Street", "Tight Gap", "Last Space"][k])
    gap = [7.6, 7.0, 6.6, 6.3, 6.1][k]
    kerb_z = 10.0
    lane = kerb_z - 1.1  # the parked cars' centre line
    m.block((0, kerb_z + 0.2), (60, 0.16, 0.4), color=KERB, name="Kerb")
    m.block((0, kerb_z + 2.2), (60, 2.5, 0.3), name="ShopFront")
    m.paint((0, lane - 3.4), (60, 0.01, 0.12))
    car_len = 4.3
    # Cars behind (x < 0) and ahead (x > 0) of the gap centred at x = 0.
    for side in (-1, 1):
        for n in range(3 if k < 3 else 4):
            x = side * (gap / 2 + car_len / 2 + n * (car_len + 1.1))
            m.car((x, lane + rng.uniform(-0.05, 0.05)), 90, rng)
    m.set_bay((0, lane), 90, 2.2, gap, lines=False)
    for s in (-1, 1):
        m.paint((s * gap / 2, lane), (0.12, 0.01, 2.0), 0, BAY_PAINT)
    if k >= 2:
        # Traffic parked on the far side of the road.
        for x in (-12, -4, 9):
            m.car((x, lane - 7.6), 270, rng)
    m.start = (-18, lane - 3.0, 90)
    ahead = gap / 2 + car_len / 2 + 0.4
    # Reverse S: out of the lane towards the kerb, then straighten between the cars.
    pts = []
    for n in range(1, 11):
        t = n / 10
        x = ahead - t * ahead
        z = (lane - 2.6) + (2.6) * (0.5 - 0.5 * math.cos(math.pi * t))
        pts.append((x, z))
    m.route = [seg(1, (-8, lane - 2.6), (ahead + 1.2, lane - 2.6)), seg(-1, *pts, (-0.3, lane), speed=5)]
    return m


def garage(m, pos, yaw, width, length, door_side=-1):
    """Three walls and a back, open towards local -Z (door_side) of a garage facing yaw."""
    x, z = pos
    for side in (-1, 1):
        dx, dz = rot(yaw, (side * (width / 2 + 0.15), 0))
        m.block((x + dx, z + dz), (0.3, 2.4, length), yaw)
    dx, dz = rot(yaw, (0, -door_side * (length / 2 + 0.15)))
    m.block((x + dx, z + dz), (width + 0.6, 2.4, 0.3), yaw, name="BackWall")
    dx, dz = rot(yaw, (0, door_side * (length / 2 - 0.1)))
    m.paint((x + dx, z + dz), (width, 0.01, 0.2), yaw, BARRIER)


def garage_mission(i):
    rng = random.Random(500 + i)
    k = i - 19
    m = Mission(i, ["Garage Door", "Narrow Garage", "Workshop", "Lock-Up", "Basement"][k])
    width = [2.9, 2.7, 2.6, 2.5, 2.45][k]
    length = 6.0
    gz = 10.0
    # A row of garages; the target one in the middle, neighbours with cars or closed doors.
    for n in (-2, -1, 0, 1, 2):
        x = n * (width + 0.6)
        garage(m, (x, gz), 0, width, length)
        if n != 0 and rng.random() < 0.6:
            m.car((x, gz), 0, rng, size=(1.75, 1.4, 4.1))
        elif n != 0:
            m.block((x, gz - length / 2 - 0.1), (width, 2.2, 0.1), color=[0.5, 0.52, 0.56, 1], name="Door")
    m.set_bay((0, gz), 0, width, length, lines=False)
    if k >= 2:
        m.cone((-3.5, gz - 6.5))
        m.cone((3.5, gz - 7.5))
    if k >= 3:
        m.block((6, gz - 9.5), (2.0, 0.9, 0.4), color=BARRIER, name="Barrier")
    m.start = (0, gz - 17, 0) if k < 2 else (-14, gz - 9.5, 90)
    sx, sz, _ = m.start
    if k < 2:
        m.route = [seg(1, (0, gz - 10), (0, gz - 4), (0, gz))]
    else:
        m.route = [seg(1, (-7.0, sz), *arc(-0.5, sz + 5.5, 5.5, 190, 260, 6), (0, gz - 5), (0, gz - 2), (0, gz))]
    return m


def final_mission(i):
    """A cone slalom down the lot, then reversing into a narrow garage at its end."""
    rng = random.Random(600)
    m = Mission(i, "Grand Finale")
    width, length = 2.6, 6.0
    gz = 14.0
    # Turned round: the doors open towards the lane (world -Z).
    garage(m, (0, gz), 180, width, length, door_side=1)
    for n in (-1, 1):
        garage(m, (n * (width + 0.6), gz), 180, width, length, door_side=1)
        m.car((n * (width + 0.6), gz), 180, rng, size=(1.75, 1.4, 4.1))
    m.set_bay((0, gz), 180, width, length, lines=False)
    # Slalom gates along x = -20 .. 0 at z = gz - 9.
    lane = gz - 9.5
    for n, x in enumerate((-22, -16, -10)):
        m.cone((x, lane + (1.6 if n % 2 == 0 else -1.6)))
        m.cone((x, lane + (2.6 if n % 2 == 0 else -2.6)))
    m.block((0, lane - 4.5), (30, 1.0, 0.3), color=BARRIER, name="Barrier")
    m.start = (-30, lane, 90)
    m.route = [seg(1, (-25, lane), (-22, lane - 0.8), (-19, lane), (-16, lane + 0.8), (-13, lane), (-10, lane - 0.8),
                   (-6, lane), (4.6, lane)),
               seg(-1, *arc(4.6, lane + 4.6, 4.6, 270, 180, 8), (0, gz - 4), (0, gz), speed=5)]
    return m


def lot():
    objects = [
        {"name": "Ground", "transform": {"position": [0, 0, 0]},
         "components": [{"class": "ParkingProp", "kind": 6, "size": [180, 1, 180], "color": [0.3, 0.31, 0.32, 1]}]},
    ]
    for n, (x, z, sx, sz) in enumerate([(0, 60, 120, 0.4), (0, -60, 120, 0.4), (60, 0, 0.4, 120), (-60, 0, 0.4, 120)]):
        objects.append({"name": f"Fence_{n}", "transform": {"position": [x, 0, z]},
                        "components": [{"class": "ParkingProp", "kind": 0, "size": [sx, 1.6, sz], "color": [0.55, 0.56, 0.5, 1]}]})
    return {"version": 1, "comment": "The parking lot every mission stands on. Written by tools/make_parking_levels.py.",
            "objects": objects}


def missions():
    out = [open_bay(i) for i in range(5)]
    out += [row_mission(i) for i in range(5, 9)]
    out += [reverse_mission(i) for i in range(9, 14)]
    out += [parallel_mission(i) for i in range(14, 19)]
    out += [garage_mission(i) for i in range(19, 24)]
    out.append(final_mission(24))
    return out


def main():
    routes = []
    for m in missions():
        write_json(os.path.join(LEVELS, f"mission_{m.index:02d}.json"), m.file())
        routes.append({"mission": m.index, "name": m.name, "segments": m.route})
    write_json(os.path.join(LEVELS, "lot.json"), lot())
    write_json(ROUTES, {"comment": "Paths the drive recorder's autopilot follows into each bay. Written by tools/make_parking_levels.py.",
                   "routes": routes})


if __name__ == "__main__":
    main()
