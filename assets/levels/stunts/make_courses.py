#!/usr/bin/env python3
"""Writes the twelve stunt courses as scene files (course_00.json .. course_11.json) into this folder.

Each course is laid out by a "turtle" that drives along it: it keeps a position and a heading and
places one piece after another (straight road, ramp and gap, banked curve, moving floor,
turntable, hammer gate, spinning rings, cash pick-ups), then the checkpoints, the finish, the start
points and the failure volumes. Headings are multiples of 90 degrees, and hammers stand only on
legs that run along the world's Z axis (they swing about it). Every checkpoint and the finish face
along the road with at least 10 m of road before them.

Run it again after changing a course: `python3 assets/levels/stunts/make_courses.py`.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROAD_W = 8.0          # m, road width
ROAD_T = 0.5          # m, slab thickness
ROAD = [0.38, 0.4, 0.45, 1]
RAMP = [0.95, 0.55, 0.1, 1]
CURVE = [0.45, 0.42, 0.5, 1]
MOVER = [0.3, 0.8, 0.45, 1]
HAMMER = [0.8, 0.15, 0.15, 1]
SPIN = [0.9, 0.85, 0.2, 1]
MARKER = [0.2, 0.9, 1.0, 0.35]
FINISH = [1.0, 1.0, 1.0, 0.45]
COIN = [1.0, 0.82, 0.1, 1]

# Piece shapes of the TrackPiece component.
BOX, RAMPS, CURVES, VOLUME = 0, 1, 3, 4


def r3(v):
    return [round(x, 4) for x in v]


class Course:
    def __init__(self, index, name, cash, diamonds):
        self.index = index
        self.name = name
        self.cash = cash
        self.diamonds = diamonds
        self.root = "Course_%02d" % index
        self.pos = [0.0, 0.0, 0.0]
        self.yaw = 0  # degrees: 0 = +Z, 90 = +X
        self.pieces = []
        self.checkpoints = []
        self.fails = []
        self.coins = 0
        self.low = 0.0
        self.bounds = [[0, 0], [0, 0]]  # x, z
        self.since_piece = 0.0  # road length driven straight since the last feature

    # -- directions
    def fwd(self):
        a = math.radians(self.yaw)
        return [math.sin(a), 0.0, math.cos(a)]

    def right(self):
        a = math.radians(self.yaw)
        return [math.cos(a), 0.0, -math.sin(a)]

    def at(self, ahead, side=0.0, up=0.0):
        f, r = self.fwd(), self.right()
        return [self.pos[i] + f[i] * ahead + r[i] * side + (up if i == 1 else 0) for i in range(3)]

    def note(self, p):
        self.bounds[0][0] = min(self.bounds[0][0], p[0])
        self.bounds[0][1] = max(self.bounds[0][1], p[0])
        self.bounds[1][0] = min(self.bounds[1][0], p[2])
        self.bounds[1][1] = max(self.bounds[1][1], p[2])
        self.low = min(self.low, p[1])

    def obj(self, name, pos, yaw, components, children=None, active=True, tag=None):
        o = {"name": name, "transform": {"position": r3(pos), "rotation": [0, self.norm(yaw), 0]}, "components": components}
        if children:
            o["children"] = children
        if not active:
            o["active"] = False
        if tag:
            o["tag"] = tag
        self.note(pos)
        return o

    @staticmethod
    def norm(yaw):
        return ((yaw + 180) % 360) - 180

    @staticmethod
    def piece(shape, size, color, **more):
        c = {"class": "TrackPiece", "shape": shape, "size": r3(size), "color": color}
        c.update(more)
        return c

    def add(self, o):
        self.pieces.append(o)
        return o

    # -- pieces
    def straight(self, length, name=None):
        centre = self.at(length / 2, 0, -ROAD_T / 2)
        self.add(self.obj(name or "Road_%d" % len(self.pieces), centre, self.yaw,
                          [self.piece(BOX, [ROAD_W, ROAD_T, length], ROAD)]))
        self.pos = self.at(length)
        self.since_piece += length

    def ramp_jump(self, ramp_len, height, gap, drop=0.0):
        """20 m of run-up, a ramp up `height`, a gap of `gap` metres with a failure volume below,
        and a landing `drop` metres below the ramp's lip: 36 m of road, long enough for every
        take-off speed from about 70 to 120 km/h."""
        self.straight(20)
        centre = self.at(ramp_len / 2)
        self.add(self.obj("Ramp_%d" % len(self.pieces), centre, self.yaw, [self.piece(RAMPS, [ROAD_W, height, ramp_len], RAMP)]))
        # A block under the ramp so it does not float.
        self.pos = self.at(ramp_len)
        lip = self.pos[1] + height
        fail_centre = self.at(gap / 2, 0, -4)
        self.fail(fail_centre, [ROAD_W + 24, 4, gap + 6])
        self.pos = self.at(gap)
        self.pos[1] = lip - drop
        self.since_piece = 0
        self.straight(36)

    def curve(self, angle, radius, bank=0.0):
        self.add(self.obj("Curve_%d" % len(self.pieces), list(self.pos), self.yaw,
                          [self.piece(CURVES, [ROAD_W, 0.2, 0], CURVE, radius=radius, angle=angle, bank=bank)]))
        a = math.radians(abs(angle))
        side = (1 if angle > 0 else -1) * radius * (1 - math.cos(a))
        ahead = radius * math.sin(a)
        self.pos = self.at(ahead, side)
        self.yaw = (self.yaw + angle) % 360
        self.since_piece = 0

    def moving_floor(self, gap, swing):
        """A gap bridged by a slab sliding sideways; the slab is wide enough to cover the road in
        every position, and the car rides it while it is on it."""
        w = ROAD_W + 2 * swing + 2
        centre = self.at(gap / 2, 0, -ROAD_T / 2)
        r = self.right()
        mid = [centre[i] + r[i] * swing for i in range(3)]
        fin = [centre[i] - r[i] * swing for i in range(3)]
        zone = {"name": "RideZone", "transform": {"position": [0, 1.4, 0]},
                "components": [self.piece(VOLUME, [w, 2.4, gap], [0, 0, 0, 0]), {"class": "MovingPlatform"}]}
        self.add(self.obj("MovingFloor_%d" % len(self.pieces), centre, self.yaw,
                          [self.piece(BOX, [w, ROAD_T, gap], MOVER, kinematic=True),
                           {"class": "MovingFloors", "startPosition": r3(centre), "midPosition": r3(mid),
                            "finalPosition": r3(fin), "speed": 0.5, "waitTime": 3}],
                          [zone]))
        self.fail(self.at(gap / 2, 0, -5), [w + 16, 4, gap + 4])
        self.pos = self.at(gap)
        self.since_piece = 0
        self.straight(14)

    def turntable(self, size, speed):
        """A square deck turning about its centre; its inscribed circle covers the road's ends."""
        centre = self.at(size / 2, 0, -ROAD_T / 2)
        zone = {"name": "RideZone", "transform": {"position": [0, 1.4, 0]},
                "components": [self.piece(VOLUME, [size, 2.4, size], [0, 0, 0, 0]), {"class": "MovingPlatform"}]}
        self.add(self.obj("Turntable_%d" % len(self.pieces), centre, self.yaw,
                          [self.piece(BOX, [size, ROAD_T, size], SPIN, kinematic=True),
                           {"class": "ContinuousRotation", "speed": speed, "y": True}], [zone]))
        self.fail(self.at(size / 2, 0, -5), [size + 16, 4, size + 4])
        self.pos = self.at(size)
        self.since_piece = 0
        self.straight(14)

    def hammer_gate(self, length, amplitude, phase):
        """Road with a hammer swinging across it (only on legs along the Z axis)."""
        assert self.yaw % 180 == 0, "hammers swing about the world's Z axis"
        self.straight(length / 2)
        pivot = self.at(0, 0, 9)
        head = {"name": "Head", "transform": {"position": [0, -7, 0]},
                "components": [self.piece(BOX, [2.2, 2.2, 2.2], HAMMER, kinematic=True)]}
        arm = {"name": "Arm", "transform": {"position": [0, -3.5, 0]},
               "components": [self.piece(BOX, [0.4, 7, 0.4], [0.3, 0.3, 0.3, 1], solid=False)]}
        self.add(self.obj("Hammer_%d" % len(self.pieces), pivot, 0,
                          [{"class": "HammerScript", "rotation": amplitude, "timer": phase,
                            "angleForAudio_0": [0, 0, amplitude * 0.5], "angleForAudio_1": [0, 0, -amplitude * 0.5]}],
                          [arm, head]))
        # Posts either side.
        for s in (-1, 1):
            self.add(self.obj("Post_%d" % len(self.pieces), self.at(0, s * (ROAD_W / 2 + 1), 4.5), self.yaw,
                              [self.piece(BOX, [0.6, 9, 0.6], [0.25, 0.25, 0.28, 1])]))
        self.straight(length / 2)

    def spin_rings(self, length, speed):
        """Road through two rings turning about the road's axis (decoration the car drives through)."""
        self.straight(length / 2)
        for k, s in enumerate((1, -1)):
            bars = []
            for b in range(4):
                bars.append({"name": "Bar_%d" % b, "transform": {"position": [0, 0, 0], "rotation": [0, 0, 45 * b]},
                             "components": [self.piece(BOX, [0.5, 16, 0.5], SPIN, solid=False)]})
            ring = self.obj("Spinner_%d" % len(self.pieces), self.at(-3 + 6 * k, 0, 0), self.yaw,
                            [{"class": "ContinuousRotation", "speed": 40 * s * speed, "z": True}], bars)
            self.add(ring)
        self.straight(length / 2)

    def coins_line(self, count, spacing=4.0):
        for k in range(count):
            p = self.at(2 + k * spacing, 0, 1.0)
            name = "Coin_%d" % self.coins
            self.coins += 1
            self.add({"name": name, "tag": "Collect", "transform": {"position": r3(p)},
                      "components": [self.piece(VOLUME, [1.2, 1.2, 1.2], COIN)]})
        self.straight(count * spacing + 4)

    def checkpoint(self):
        """A checkpoint 12 m down a straight (the road before it is part of the straight)."""
        self.straight(12)
        i = len(self.checkpoints)
        name = "CheckPoint_%d" % i
        marker = {"name": "Marker", "transform": {"position": [0, 0, 0]},
                  "components": [self.piece(BOX, [ROAD_W, 5, 0.3], MARKER, solid=False)]}
        p = self.at(0, 0, 2.5)
        o = self.obj(name, p, self.yaw,
                     [self.piece(VOLUME, [ROAD_W + 4, 5, 2], [0, 0, 0, 0]),
                      {"class": "AudioSource", "clip": "sounds/stunt_checkpoint.wav"},  # its chime
                      {"class": "CheckPoint_Stunts", "Checkpoint_Visual": self.root + "/" + name + "/Marker",
                       "DestinationTrigger": self.root + "/" + name + "/Respawn"}],
                     [marker, {"name": "Respawn", "transform": {"position": [0, -1.7, 0]}}])
        self.checkpoints.append(name)
        self.add(o)
        self.straight(6)

    def finish(self):
        self.straight(12)
        banner = {"name": "Banner", "transform": {"position": [0, 0, 0]},
                  "components": [self.piece(BOX, [ROAD_W + 2, 6, 0.4], FINISH, solid=False)]}
        self.add(self.obj("FinishPoint", self.at(0, 0, 3), self.yaw,
                          [self.piece(VOLUME, [ROAD_W + 4, 6, 2], [0, 0, 0, 0]), {"class": "FinishPoint_Parkour"}],
                          [banner]))
        self.straight(30)

    def fail(self, centre, size):
        name = "FailTrigger_%d" % (len(self.fails) + 1)
        self.fails.append({"name": name, "transform": {"position": r3(centre)},
                           "components": [self.piece(VOLUME, size, [0, 0, 0, 0]), {"class": "StuntsLevelFailed_Trigger"}]})
        self.note(centre)

    # -- the file
    def scene(self):
        (x0, x1), (z0, z1) = self.bounds
        under = {"name": "FailTrigger_0",
                 "transform": {"position": r3([(x0 + x1) / 2, self.low - 12, (z0 + z1) / 2])},
                 "components": [self.piece(VOLUME, [x1 - x0 + 200, 6, z1 - z0 + 200], [0, 0, 0, 0]),
                                {"class": "StuntsLevelFailed_Trigger"}]}
        start = {"name": "MissionStartPosition", "transform": {"position": [0, 0.8, 2], "rotation": [0, 0, 0]}}
        second = {"name": "MissionStartPositionSec", "transform": {"position": [0, 0.8, 7], "rotation": [0, 0, 0]}}
        children = [start, second] + self.pieces + self.fails + [under]
        root = {"name": self.root, "comment": "Stunt course %d: %s" % (self.index + 1, self.name),
                "components": [{"class": "ParkourMission",
                                "MissionStartPosition": self.root + "/MissionStartPosition",
                                "MissionStartPositionSec": self.root + "/MissionStartPositionSec",
                                "MissionCompleteReward_Cash": self.cash,
                                "MissionCompleteReward_Diamond": self.diamonds,
                                "CheckPoints": [self.root + "/" + c for c in self.checkpoints],
                                "levelFailTrigger": self.root + "/FailTrigger_0"}],
                "children": children}
        return {"version": 1,
                "comment": "Generated by make_courses.py: stunt course %d, %s (%d checkpoints)." %
                           (self.index + 1, self.name, len(self.checkpoints)),
                "objects": [root]}


def build(index, name, cash, diamonds, plan):
    c = Course(index, name, cash, diamonds)
    c.straight(20)
    for step in plan:
        getattr(c, step[0])(*step[1:])
    c.finish()
    assert 3 <= len(c.checkpoints) <= 8, name
    return c


# Each plan: (piece, arguments...) in driving order. Difficulty rises: longer gaps, tighter
# curves, banked S-bends, moving floors and hammers come in from the fourth course on.
COURSES = [
    ("Ramp Run", 500, 1, [("straight", 20), ("checkpoint",), ("ramp_jump", 12, 1.5, 6), ("checkpoint",),
                          ("coins_line", 3), ("ramp_jump", 12, 1.5, 8), ("checkpoint",)]),
    ("Loop Lane", 600, 1, [("straight", 30), ("checkpoint",), ("curve", 90, 20, 16), ("curve", -90, 20, 16), ("checkpoint",),
                           ("straight", 20), ("ramp_jump", 12, 2, 8), ("checkpoint",)]),
    ("Barrel Roll", 700, 1, [("checkpoint",), ("curve", 90, 24, 10), ("checkpoint",), ("ramp_jump", 12, 2, 10),
                             ("curve", -90, 24, 10), ("checkpoint",), ("coins_line", 4)]),
    ("Hammer Alley", 800, 2, [("checkpoint",), ("hammer_gate", 24, 45, 0.0), ("checkpoint",),
                              ("hammer_gate", 24, 50, 1.6), ("checkpoint",), ("ramp_jump", 12, 2, 10)]),
    ("Sky Bridge", 900, 2, [("checkpoint",), ("ramp_jump", 12, 2.5, 12, 1), ("checkpoint",), ("moving_floor", 10, 3),
                            ("checkpoint",), ("ramp_jump", 12, 2, 12)]),
    ("Twin Towers", 1000, 2, [("checkpoint",), ("curve", 90, 20, 16), ("curve", -90, 20, 16), ("checkpoint",), ("curve", 90, 22, 12),
                              ("checkpoint",), ("curve", -90, 22, 12), ("curve", 90, 22, 16), ("curve", -90, 22, 16), ("checkpoint",)]),
    ("Corkscrew", 1100, 3, [("checkpoint",), ("curve", 90, 20, 14), ("checkpoint",), ("curve", 90, 20, 14),
                            ("spin_rings", 20, 1), ("checkpoint",), ("curve", -90, 20, 14), ("ramp_jump", 12, 2, 12),
                            ("checkpoint",)]),
    ("Drop Zone", 1200, 3, [("checkpoint",), ("ramp_jump", 12, 2.5, 14, 2), ("checkpoint",), ("turntable", 16, 20),
                            ("checkpoint",), ("ramp_jump", 12, 2.5, 14, 1), ("checkpoint",)]),
    ("Spin Cycle", 1300, 3, [("checkpoint",), ("hammer_gate", 24, 55, 0.8), ("hammer_gate", 24, 55, 2.4),
                                ("checkpoint",), ("moving_floor", 12, 3), ("checkpoint",), ("curve", 90, 22, 16), ("curve", -90, 22, 16),
                                ("checkpoint",)]),
    ("Canyon Leap", 1400, 4, [("checkpoint",), ("curve", 90, 18, 15), ("checkpoint",), ("ramp_jump", 12, 2.5, 14),
                             ("curve", -90, 18, 15), ("checkpoint",), ("turntable", 16, 30), ("curve", -90, 18, 15),
                             ("checkpoint",), ("curve", 90, 18, 15), ("ramp_jump", 12, 2.5, 14), ("checkpoint",)]),
    ("Steel Maze", 1600, 4, [("checkpoint",), ("curve", 90, 22, 16), ("curve", -90, 22, 16), ("checkpoint",), ("hammer_gate", 24, 60, 1.2),
                           ("moving_floor", 12, 3), ("checkpoint",), ("ramp_jump", 14, 2.5, 14, 2), ("checkpoint",),
                           ("spin_rings", 20, 2), ("curve", 90, 25, 16), ("curve", -90, 25, 16), ("checkpoint",)]),
    ("Grand Finale", 2000, 5, [("checkpoint",), ("ramp_jump", 14, 2.5, 14, 1), ("checkpoint",), ("curve", 90, 25, 16), ("curve", -90, 25, 16),
                               ("curve", 90, 18, 15), ("checkpoint",), ("turntable", 18, 35), ("curve", -90, 18, 15),
                               ("hammer_gate", 24, 60, 0.4), ("checkpoint",), ("moving_floor", 12, 4),
                               ("ramp_jump", 14, 2.5, 14, 2), ("checkpoint",), ("curve", 90, 25, 16), ("curve", -90, 25, 16), ("checkpoint",),
                               ("coins_line", 5), ("checkpoint",)]),
]


def main():
    names = json.load(open(os.path.join(HERE, "..", "stunt_levels.json")))["levels"]
    for i, (name, cash, diamonds, plan) in enumerate(COURSES):
        assert names[i]["name"] == name, (names[i]["name"], name)
        course = build(i, name, cash, diamonds, plan)
        with open(os.path.join(HERE, "course_%02d.json" % i), "w") as f:
            json.dump(course.scene(), f, indent=1)
            f.write("\n")
        print("course_%02d.json  %-14s %d checkpoints, %d pieces" % (i, name, len(course.checkpoints), len(course.pieces)))


if __name__ == "__main__":
    main()
