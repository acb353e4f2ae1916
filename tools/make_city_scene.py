#!/usr/bin/env python3
"""Writes the free-roam city as scene files: assets/scenes/city.json (streets, blocks, parks,
props, speed cameras, traffic and walker set-up, the police, the city controller and its
screens) and assets/ui/city_widgets.json (the button and panel templates of those screens).
The layout is a grid of junctions; everything is derived from the numbers below, and the
choices that look random come from a fixed seed, so the files are the same on every run."""
import math
import os
import sys
import random
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "."))
from scenefile import write_json  # noqa: E402  (the generators' one JSON writer)
import hudstyle as style  # noqa: E402  (the driving screens' shared look)

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")
PITCH = 110.0          # m between junctions
NODES = 4              # junctions per side: 3 x 3 blocks
ROAD = 12.0            # road width, two lanes
LANE = 3.0             # lane centre from the road's centre line
WALK = 4.0             # sidewalk width
KERB = 0.15            # sidewalk height
PARK_BLOCK = (1, 1)    # the central block is a park with ramps
rng = random.Random(20261224)

FACADES = ["city/facade_brick", "city/facade_concrete", "city/facade_glass", "city/facade_stucco"]
TINTS = [[1, 1, 1, 1], [0.95, 0.92, 0.88, 1], [0.88, 0.92, 1, 1], [1, 0.95, 0.9, 1]]


def r3(v):
    return [round(float(x), 3) for x in v]


def prop(name, kind, size, at, color=(0.7, 0.7, 0.7, 1), texture=None, scale=None, rot=None, extra=None,
         children=None, active=True, **more):
    c = {"class": "CityProp", "kind": kind, "size": r3(size), "color": r3(color)}
    if texture:
        c["texture"] = texture
    if scale:
        c["textureScale"] = r3(scale)
    c.update(more)
    o = {"name": name, "transform": {"position": r3(at)}, "components": [c] + (extra or [])}
    if rot is not None:
        o["transform"]["rotation"] = r3(rot)
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def sound(clip, **fields):
    """An AudioSource playing `clip` (a path under assets/, or None)."""
    c = {"class": "AudioSource", "clip": clip}
    c.update(fields)
    return c


def city_sounds():
    """The controller's sources: the walkers' shouts (a clip picked per shout), the speed camera's
    flash and reward, and the music."""
    return group("CitySounds", [
        {"name": "StreetFx", "components": [sound(None, spatialBlend=1, minDistance=6)]},
        {"name": "FlashAudio", "components": [sound("sounds/city_flash.wav", volume=0.8)]},
        # The reward plays over the frozen game.
        {"name": "SpeedCamSuccess_Sfx", "components": [sound("sounds/city_speedcam_success.wav", volume=0.8,
                                                             ignoreListenerPause=True)]},
        {"name": "SpeedCamSuccess_Music", "components": [sound("sounds/city_speedcam_success_music.wav", volume=0.6,
                                                               loop=True, ignoreListenerPause=True)]},
        {"name": "GameplayMusic", "components": [sound("sounds/city_music.wav", volume=0.5, loop=True, playOnAwake=True)]},
    ])


def group(name, children, comps=None, at=None, active=True, rot=None):
    o = {"name": name, "children": children}
    if comps:
        o["components"] = comps
    if at is not None or rot is not None:
        o["transform"] = {}
        if at is not None:
            o["transform"]["position"] = r3(at)
        if rot is not None:
            o["transform"]["rotation"] = r3(rot)
    if not active:
        o["active"] = False
    return o


def node(i, j):
    return (i * PITCH, 0.0, j * PITCH)


def streets():
    out = []
    road_color = [0.36, 0.37, 0.4, 1]
    for j in range(NODES):
        for i in range(NODES):
            x, _, z = node(i, j)
            out.append(prop(f"Junction_{i}_{j}", 1, [ROAD, 0.04, ROAD], [x, 0.02, z], road_color, "city/asphalt", [3, 3]))
            for (di, dj, rot) in ((1, 0, 90), (0, 1, 0)):
                if i + di >= NODES or j + dj >= NODES:
                    continue
                length = PITCH - ROAD
                cx, cz = x + di * PITCH / 2, z + dj * PITCH / 2
                # Lane markings are in the texture: one dash every 8 m.
                out.append(prop(f"Road_{i}_{j}_{'x' if di else 'z'}", 1, [ROAD, 0.04, length], [cx, 0.02, cz],
                                [1, 1, 1, 1], "city/road", [1, length / 8], rot=[0, rot, 0]))
    return out


def block_origin(bi, bj):
    x, _, z = node(bi, bj)
    return x + PITCH / 2, z + PITCH / 2


def buildings(bi, bj):
    cx, cz = block_origin(bi, bj)
    inner = PITCH - ROAD - 2 * WALK
    kids = [prop("Sidewalk", 0, [PITCH - ROAD, KERB, PITCH - ROAD], [0, KERB / 2, 0], [0.78, 0.77, 0.74, 1],
                 "city/paving", [12, 12])]
    cells = 3
    cell = inner / cells
    for a in range(cells):
        for b in range(cells):
            if a == 1 and b == 1:
                # A courtyard with a tree.
                kids.append(prop("Trunk", 3, [0.5, 3, 0.5], [0, KERB + 1.5, 0], [0.4, 0.28, 0.18, 1]))
                kids.append(prop("Crown", 4, [5, 5, 5], [0, KERB + 5, 0], [0.2, 0.45, 0.2, 1]))
                continue
            w = cell - rng.uniform(3, 7)
            d = cell - rng.uniform(3, 7)
            h = rng.choice([9, 12, 15, 18, 24, 30, 42, 55]) * rng.uniform(0.9, 1.1)
            k = rng.randrange(len(FACADES))
            x = -inner / 2 + cell * (a + 0.5)
            z = -inner / 2 + cell * (b + 0.5)
            floors = max(1, round(h / 3.2))
            kids.append(prop(f"Building_{a}_{b}", 0, [w, h, d], [x, KERB + h / 2, z], TINTS[k], FACADES[k],
                             [max(1, round(w / 8)), max(1, round(floors / 4))]))
            kids.append(prop(f"Roof_{a}_{b}", 5, [w + 0.6, 0.6, d + 0.6], [x, KERB + h + 0.3, z], [0.3, 0.3, 0.32, 1]))
    return kids


def park(bi, bj):
    cx, cz = block_origin(bi, bj)
    size = PITCH - ROAD
    kids = [prop("Grass", 1, [size, 0.06, size], [0, 0.03, 0], [1, 1, 1, 1], "city/grass", [14, 14]),
            prop("Plaza", 1, [34, 0.08, 34], [0, 0.05, 0], [1, 1, 1, 1], "city/paving", [6, 6]),
            prop("Fountain", 3, [8, 1.0, 8], [0, 0.5, 0], [0.75, 0.76, 0.8, 1]),
            prop("FountainWater", 3, [6.5, 0.2, 6.5], [0, 1.0, 0], [0.35, 0.6, 0.85, 1]),
            prop("FountainPillar", 3, [1.0, 3.0, 1.0], [0, 2.0, 0], [0.75, 0.76, 0.8, 1])]
    # A wind turbine turning over the park.
    blades = [prop(f"Blade_{b}", 5, [0.5, 7, 0.2], [0, 3.5, 0], [0.95, 0.95, 0.95, 1]) for b in range(3)]
    rotor = {"name": "Rotor", "transform": {"position": [0, 18, 0.6], "rotation": [0, 90, 0]},
             "components": [{"class": "WindRotate"}],
             "children": [{"name": f"Arm_{b}", "transform": {"rotation": [b * 120, 0, 0]}, "children": [blades[b]]}
                          for b in range(3)]}
    kids.append(group("WindTurbine", [prop("Mast", 3, [0.8, 18, 0.8], [0, 9, 0], [0.9, 0.9, 0.92, 1]), rotor],
                      at=[38, 0, -38]))
    # Two jump ramps along the park's paths and a landing slab.
    kids.append(prop("Ramp_0", 6, [6, 0.5, 12], [-30, 1.2, -18], [0.85, 0.55, 0.15, 1], tilt=12))
    kids.append(prop("Ramp_1", 6, [6, 0.5, 12], [30, 1.2, 18], [0.85, 0.55, 0.15, 1], rot=[0, 180, 0], tilt=12))
    for t in range(10):
        a = 2 * math.pi * t / 10
        r = rng.uniform(24, 44)
        x, z = math.cos(a) * r, math.sin(a) * r
        if abs(x) < 8 or abs(z) < 8:
            continue
        kids.append(prop(f"Tree_{t}", 3, [0.6, 3.5, 0.6], [x, 1.75, z], [0.4, 0.28, 0.18, 1],
                         children=[prop("Crown", 4, [5.5, 5.5, 5.5], [0, 3.5, 0], [0.22, 0.5, 0.22, 1])]))
    return kids


SOLID_KINDS = (0, 3, 6, 7)  # the prop kinds with a collider
# The park's costly pieces a low-end machine does without: the controller hides both their
# drawing and their colliders, so none leaves an invisible wall behind; the zone hides only the
# drawing, as for the buildings.
LOW_END_PARK = ("Fountain", "FountainWater", "FountainPillar", "WindTurbine")


def split_solid(o):
    """The part of a block's object tree that collides: copies of its solid props (collider only,
    same names and poses) and the groups that hold them; None when nothing in it collides. The
    props left behind keep only their look."""
    kids = [c for c in (split_solid(k) for k in o.get("children", [])) if c]
    comps = o.get("components", [])
    props = [c for c in comps if c.get("class") == "CityProp" and c["kind"] in SOLID_KINDS]
    if not props and not kids:
        return None
    copy = {"name": o["name"]}
    if "transform" in o:
        copy["transform"] = o["transform"]
    if props:
        copy["components"] = [dict({k: v for k, v in props[0].items() if k in ("class", "kind", "size", "tilt")}, drawn=False)]
        props[0]["solid"] = False
    if kids:
        copy["children"] = kids
    return copy


def blocks():
    roots, solids, zones = [], [], []
    k = 0
    for bj in range(NODES - 1):
        for bi in range(NODES - 1):
            cx, cz = block_origin(bi, bj)
            kids = park(bi, bj) if (bi, bj) == PARK_BLOCK else buildings(bi, bj)
            solid = [c for c in (split_solid(o) for o in kids) if c]
            roots.append(group(f"CityBlock_{k}", kids, at=[cx, 0, cz]))
            # The colliders stay whatever the zones: cars and pursuers far from the player drive
            # among the same buildings the player sees.
            solids.append(group(f"CityBlockSolid_{k}", solid, at=[cx, 0, cz]))
            # Drawn while the car is within about a block of it.
            zones.append(prop(f"BlockZone_{k}", 2, [PITCH * 2.6, 40, PITCH * 2.6], [cx, 10, cz],
                              extra=[{"class": "City_Optimisation", "CityBlock": f"CityBlocks/CityBlock_{k}"}]))
            k += 1
    return group("CityBlocks", roots), group("CityBlockSolids", solids), group("BlockZones", zones)


def road_network():
    nodes, a, b = [], [], []
    for j in range(NODES):
        for i in range(NODES):
            nodes.append(list(node(i, j)))
    for j in range(NODES):
        for i in range(NODES):
            n = j * NODES + i
            if i + 1 < NODES:
                a.append(n); b.append(n + 1)
            if j + 1 < NODES:
                a.append(n); b.append(n + NODES)
    return {"class": "RoadNetwork", "nodes": nodes, "edgeFrom": a, "edgeTo": b, "laneOffset": LANE}


def sidewalks():
    pts, starts = [], []
    for bj in range(NODES - 1):
        for bi in range(NODES - 1):
            if (bi, bj) == PARK_BLOCK:
                continue
            cx, cz = block_origin(bi, bj)
            # A little in from the sidewalk's middle: the bus stops, hydrants and camera poles
            # stand between the walkers and the kerb, with room to pass them.
            h = (PITCH - ROAD) / 2 - WALK / 2 - 0.3
            starts.append(len(pts))
            for (sx, sz) in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                pts.append([cx + sx * h, KERB, cz + sz * h])
    return {"class": "Sidewalks", "points": pts, "loopStart": starts}


def speed_cameras():
    """Two on each outer road, one per direction, each with over 100 m of straight road before it."""
    far = PITCH * (NODES - 1)
    spots = [  # (start of the straight, direction of travel)
        ((0, 0), (1, 0)), ((far, 0), (-1, 0)),
        ((far, 0), (0, 1)), ((far, far), (0, -1)),
        ((far, far), (-1, 0)), ((0, far), (1, 0)),
        ((0, far), (0, -1)), ((0, 0), (0, 1)),
    ]
    cams = []
    for i, ((sx, sz), (dx, dz)) in enumerate(spots):
        along = 125.0
        rx, rz = dz, -dx  # right of the direction of travel: the lane the camera watches
        lx, lz = sx + dx * along + rx * LANE, sz + dz * along + rz * LANE
        yaw = math.degrees(math.atan2(dx, dz))
        kmh, cash = 60 + 10 * i, 100 + 50 * i
        kids = [
            prop("Zone", 2, [7, 3, 2], [0, 0.9, 0]),
            prop("Pole", 3, [0.25, 5.5, 0.25], [4.6, 2.75, 2.0], [0.3, 0.3, 0.32, 1]),
            prop("Sign", 5, [2.6, 1.3, 0.1], [4.6, 4.6, 1.9], [1, 1, 1, 1], f"city/speed_sign_{i}",
                 rot=[0, 180, 0]),
            prop("CameraBox", 5, [0.6, 0.45, 0.8], [4.6, 5.6, 2.0], [0.85, 0.7, 0.1, 1]),
            prop("Lens", 5, [0.3, 0.3, 0.1], [4.6, 5.6, 1.55], [0.1, 0.1, 0.12, 1], emissive=False),
            {"name": "RewardText", "components": [{"class": "Text", "text": ""}]},
            {"name": "RequiredSpeedText", "components": [{"class": "Text", "text": ""}]},
        ]
        cams.append({"name": f"SpeedCamera_{i}",
                     "transform": {"position": r3([lx, 0.6, lz]), "rotation": r3([0, yaw, 0])},
                     "components": [],
                     "children": kids})
        # The trigger sits on Zone; the camera installation is SpeedCamera_i.
        kids[0]["components"].append({"class": "SpeedCameraTrigger", "Parent": f"SpeedCamerasParent/SpeedCamera_{i}",
                                      "RewardText": f"SpeedCamerasParent/SpeedCamera_{i}/RewardText",
                                      "RequiredSpeedText": f"SpeedCamerasParent/SpeedCamera_{i}/RequiredSpeedText",
                                      "reward": cash, "MaxSpeed": kmh})
    return group("SpeedCamerasParent", cams)


def walker(name, shirt, trousers, voice):
    skin = [0.85, 0.66, 0.52, 1]
    return {"name": name, "active": False, "components": [{"class": "Walker"}], "children": [
        prop("Legs", 5, [0.36, 0.85, 0.24], [0, 0.45, 0], trousers),
        prop("Body", 5, [0.46, 0.62, 0.28], [0, 1.18, 0], shirt),
        prop("Head", 4, [0.26, 0.26, 0.26], [0, 1.64, 0], skin),
        prop("Trigger", 2, [1.3, 2.0, 1.3], [0, 1.0, 0], extra=[
            {"class": voice},
            {"class": "RagdollConverter", "Pedestrian": "..", "Ragdoll": f"Templates/RagdollPedestrian_{name}"}]),
    ]}


def ragdoll(name, shirt, trousers):
    """The walker run over, in the same clothes."""
    return {"name": f"RagdollPedestrian_{name}", "active": False,
            "components": [{"class": "Ragdoll", "shirt": shirt, "trousers": trousers}]}


def templates():
    clothes = {"FemaleWalker": ([0.75, 0.2, 0.35, 1], [0.2, 0.2, 0.3, 1]), "MaleWalker": ([0.2, 0.45, 0.7, 1], [0.25, 0.22, 0.2, 1])}
    return group("Templates", [
        walker("FemaleWalker", *clothes["FemaleWalker"], "FemalePadestrian"),
        walker("MaleWalker", *clothes["MaleWalker"], "MalePadestrian"),
        ragdoll("FemaleWalker", *clothes["FemaleWalker"]),
        ragdoll("MaleWalker", *clothes["MaleWalker"]),
        {"name": "BusStopPieces", "active": False, "components": [
            {"class": "BrokenPieces", "pieces": 7, "pieceSize": [0.9, 0.1, 0.6], "color": [0.55, 0.7, 0.8, 1]}]},
        {"name": "TrashPieces", "active": False, "components": [
            {"class": "BrokenPieces", "pieces": 5, "pieceSize": [0.3, 0.3, 0.3], "color": [0.2, 0.35, 0.25, 1]}]},
        {"name": "ChairPieces", "active": False, "components": [
            {"class": "BrokenPieces", "pieces": 4, "pieceSize": [0.5, 0.08, 0.3], "color": [0.5, 0.33, 0.2, 1]}]},
    ], active=True)


def street_props():
    out = []
    k = 0
    # Bus stops and bins on the sidewalks along the block edges facing the roads.
    for bj in range(NODES - 1):
        for bi in range(NODES - 1):
            if (bi, bj) == PARK_BLOCK:
                continue
            cx, cz = block_origin(bi, bj)
            edge = (PITCH - ROAD) / 2 - 1.2
            for s, (ox, oz, yaw) in enumerate(((0, -edge, 0), (edge, 0, 90))):
                name = f"BusStop_{k}"
                out.append(prop(name, 0, [3.2, 2.6, 1.2], [cx + ox, KERB + 1.3, cz + oz], [0.55, 0.7, 0.8, 0.9],
                                rot=[0, yaw, 0], extra=[{"class": "Breakable_BusStop", "pos": f"Props/{name}",
                                                          "breakable_busStop": "Templates/BusStopPieces"}]))
                bin_name = f"Trash_{k}"
                bx, bz = (cx + ox + 6, cz + oz) if yaw == 0 else (cx + ox, cz + oz + 6)
                out.append(prop(bin_name, 3, [0.6, 1.0, 0.6], [bx, KERB + 0.5, bz], [0.2, 0.35, 0.25, 1],
                                extra=[{"class": "Breakable_Trash", "pos": f"Props/{bin_name}",
                                        "breakable_Trash": "Templates/TrashPieces"}]))
                hx, hz = (cx + ox - 8, cz + oz + 0.4) if yaw == 0 else (cx + ox - 0.4, cz + oz - 8)
                out.append({"name": f"Hydrant_{k}", "transform": {"position": r3([hx, KERB + 0.45, hz])},
                            "components": [{"class": "CityProp", "kind": 3, "size": [0.35, 0.9, 0.35],
                                            "color": [0.8, 0.1, 0.1, 1]},
                                           sound("sounds/city_knock.wav", spatialBlend=1),
                                           {"class": "CollisionSoundPlay", "sound": "."}]})
                k += 1
    # Park benches (chairs).
    pcx, pcz = block_origin(*PARK_BLOCK)
    for c in range(4):
        a = math.pi / 2 * c + math.pi / 4
        x, z = pcx + math.cos(a) * 20, pcz + math.sin(a) * 20
        name = f"Chair_{c}"
        out.append({"name": name, "transform": {"position": r3([x, 0.45, z]), "rotation": [0, round(-math.degrees(a) + 90, 2), 0]},
                    "components": [{"class": "CityProp", "kind": 7, "size": [1.8, 0.9, 0.7]},
                                   {"class": "BreakableObjects_Chair", "pos": f"Props/{name}",
                                    "breakable_Chair": "Templates/ChairPieces"}],
                    "children": [prop("Seat", 5, [1.8, 0.1, 0.6], [0, 0, 0], [0.5, 0.33, 0.2, 1]),
                                 prop("Back", 5, [1.8, 0.6, 0.08], [0, 0.35, -0.28], [0.5, 0.33, 0.2, 1])]})
    # A tower crane over a corner block, slewing slowly.
    kx, kz = block_origin(2, 0)
    jib = group("Jib", [prop("Boom", 5, [1.0, 1.0, 30], [0, 0, 9], [0.95, 0.75, 0.1, 1]),
                        prop("Counterweight", 5, [2.5, 2, 3], [0, -0.5, -7], [0.4, 0.4, 0.42, 1]),
                        prop("Hook", 5, [0.2, 8, 0.2], [0, -4.5, 20], [0.2, 0.2, 0.2, 1])],
                at=[0, 44, 0], comps=[{"class": "CraneRotate", "speed": 6}])
    out.append(group("Crane", [prop("Tower", 0, [1.6, 44, 1.6], [0, 22, 0], [0.95, 0.75, 0.1, 1]), jib],
                     at=[kx, KERB, kz]))
    # A shop mirror on a building corner by the road.
    mx, mz = block_origin(0, 0)
    edge = (PITCH - ROAD) / 2
    out.append({"name": "ShopMirror", "transform": {"position": r3([mx + edge - 0.3, 1.4, mz - 12])},
                "components": [{"class": "CityProp", "kind": 2, "size": [1.2, 2.4, 3.0]},
                               {"class": "BrokenMirror", "MirrorPlane": "Props/ShopMirror/MirrorPlane",
                                "MirrorBroken": "Props/ShopMirror/MirrorBroken"}],
                "children": [prop("MirrorPlane", 5, [0.08, 1.6, 1.2], [0.4, 0.3, 0], [0.8, 0.9, 0.95, 1], emissive=True),
                             prop("MirrorBroken", 5, [0.08, 1.6, 1.2], [0.4, 0.3, 0], [0.35, 0.4, 0.45, 1], active=False)]})
    # An underpass on the north outer road: a roof on pillars, and its reverb.
    far = PITCH * (NODES - 1)
    ux, uz = PITCH * 1.5, far
    under = [prop("Roof", 0, [40, 1.0, ROAD + 4], [0, 6.5, 0], [0.55, 0.55, 0.58, 1], "city/facade_concrete", [4, 1])]
    for s in (-1, 1):
        for p in (-15, 0, 15):
            under.append(prop(f"Pillar_{s}_{p}", 0, [1, 6, 1], [p, 3, s * (ROAD / 2 + 1.2)], [0.6, 0.6, 0.62, 1]))
    under.append(prop("UnderpassZone", 2, [40, 6, ROAD], [0, 3, 0],
                      extra=[{"class": "EnableReverbZone", "ReverbZone": "Props/Underpass/ReverbZone"}]))
    under.append({"name": "ReverbZone", "components": [{"class": "AudioReverbZone"}]})
    out.append(group("Underpass", under, at=[ux, 0, uz]))
    # A car-park barrier that lifts and drops, with its sound near it.
    gx, gz = block_origin(2, 2)
    gate = [prop("GatePost", 0, [0.5, 1.2, 0.5], [0, 0.6, 0], [0.3, 0.3, 0.3, 1]),
            group("GateArm", [prop("Arm", 5, [6, 0.15, 0.15], [3, 0, 0], [0.95, 0.9, 0.1, 1])], at=[0, 1.1, 0],
                  comps=[{"class": "SwingArm", "maxAngle": 80, "period": 7,
                          "onLift": [{"target": "Props/CarParkGate/GateZone", "call": "GateOpener_Audio.PlayGateClip"}]}]),
            prop("GateZone", 2, [20, 4, 20], [3, 2, 0],
                 extra=[sound("sounds/city_barrier.wav", spatialBlend=1), {"class": "GateOpener_Audio", "aud": "."}])]
    out.append(group("CarParkGate", gate, at=[gx - (PITCH - ROAD) / 2 + 3, KERB, gz - 10], rot=[0, 90, 0]))
    # By the first street the player drives: a sign that turns with the car, a poster spinning on
    # its post, and a banner whose stripes scroll along.
    sx, sz = PITCH, 25.0
    out.append(prop("TurningSignPost", 5, [0.2, 3.0, 0.2], [sx - ROAD / 2 - 0.6, KERB + 1.5, sz + 30], [0.3, 0.3, 0.32, 1]))
    out.append(prop("TurningSign", 5, [3.0, 1.6, 0.1], [sx - ROAD / 2 - 0.6, KERB + 3.8, sz + 30], [1, 1, 1, 1], "city/poster_track",
                    extra=[{"class": "ImageLookAt"}]))
    out.append(prop("SpinningPosterPost", 5, [0.25, 4.0, 0.25], [sx + ROAD / 2 + 0.6, KERB + 2.0, sz + 55], [0.3, 0.3, 0.32, 1]))
    out.append(prop("SpinningPoster", 5, [3.2, 1.8, 0.12], [sx + ROAD / 2 + 0.6, KERB + 5.0, sz + 55], [1, 1, 1, 1],
                    "city/poster_sunset", extra=[{"class": "Rotate"}]))
    out.append(prop("ScrollingBanner", 5, [0.12, 1.4, 10], [sx - ROAD / 2 - 1.2, KERB + 4.5, sz + 80], [1, 1, 1, 1],
                    "city/poster_stripes", [3, 1], extra=[{"class": "Scroll_Texture", "Scroll_X": 0.2, "Scroll_Y": 0}]))
    for e in (-1, 1):
        out.append(prop(f"ScrollingBannerPost_{(e + 1) // 2}", 5, [0.2, 5.2, 0.2], [sx - ROAD / 2 - 1.2, KERB + 2.6, sz + 80 + e * 5],
                        [0.3, 0.3, 0.32, 1]))
    # Out of the world: a fresh city.
    out.append(prop("RestartTrigger", 2, [2000, 4, 2000], [far / 2, -40, far / 2], extra=[{"class": "RestartTrigger"}]))
    return group("Props", out)


def billboard(name, at, yaw, back, slats=8, width=1.0, height=4.0):
    """`back`: the side of local Z (+1 or -1) the frame goes on, away from the road."""
    parts = []
    for i in range(slats):
        parts.append({"name": f"Slat_{i}", "transform": {"position": r3([(i - (slats - 1) / 2) * width, 0, 0])},
                      "components": [{"class": "BillboardSlat", "index": i, "count": slats, "width": width,
                                      "height": height}]})
    frame = [prop("Frame", 5, [slats * width + 0.6, height + 0.6, 0.3], [0, 0, back * 0.7], [0.2, 0.2, 0.22, 1]),
             prop("LegL", 3, [0.35, 5, 0.35], [-slats * width / 2 + 0.5, -height / 2 - 2.5, back * 0.7], [0.3, 0.3, 0.3, 1]),
             prop("LegR", 3, [0.35, 5, 0.35], [slats * width / 2 - 0.5, -height / 2 - 2.5, back * 0.7], [0.3, 0.3, 0.3, 1])]
    return {"name": name, "transform": {"position": r3(at), "rotation": [0, yaw, 0]},
            "components": [{"class": "RotatingBillboardScript", "Turnspeed": 70, "WaitBeforeTurnTime": 5,
                            "WaitTimeBetweenParts": 0.1, "Advertisement1": "city/poster_sunset",
                            "Advertisement2": "city/poster_stripes", "Advertisement3": "city/poster_track",
                            "AdvertisementParts": [f"Billboards/{name}/Slats/Slat_{i}" for i in range(slats)]},
                           {"class": "AnimationCycler"}],
            "children": [group("Slats", parts)] + frame}


def police():
    """Parked at the kerb of streets away from the player's spawn, facing the way of their lane,
    out of the player's way until the chase starts: one behind the spawn's road, one on the next
    street east, and the one that cuts the player off two blocks ahead."""
    park = ROAD / 2 - 1.2  # car centre from the road's centre line, just off the kerb
    spots = [((PITCH * 0.5, 0.9, -park), 90),           # the south road, driving east
             ((PITCH * 2 + park, 0.9, PITCH * 0.45), 0),  # the street east, driving north
             ((PITCH * 1.5, 0.9, PITCH * 2 + park), 270)]  # two blocks north, driving west
    kids = []
    for i, (at, yaw) in enumerate(spots):
        kids.append({"name": f"Pursuer_{i}", "transform": {"position": r3(list(at)), "rotation": [0, yaw, 0]},
                     "components": [{"class": "PoliceCarSpawn", "chaseSpeed": 130 + 10 * i, "slot": i,
                                     "sirenClip": "sounds/city_siren.wav"}]})
    return group("PoliceChaseElements", kids)


W = "ui/city_widgets.json"


def button(name, caption, call, anchor, pos, size=(300, 96), color=None, arg=None, font=None, icon=None):
    overrides = {"Label/Text.text": caption}
    if font:
        overrides["Label/Text.fontSize"] = font
    b = {"name": name, "template": f"{W}#Button", "rect": {"anchor": anchor, "position": pos, "size": list(size)},
         "overrides": overrides,
         "components": [{"class": "Button", "onClick": [dict({"target": "GameplayHandler", "call": f"Gameplay_Handler.{call}"},
                                                            **({"arg": arg} if arg is not None else {}))]}]}
    if color:
        b["components"].append({"class": "Image", "color": color})
    if icon:
        b["children"] = [style.image("Icon", [0.5, 0.5], [0, 0], [min(size) - 24] * 2, style.TEXT, icon)]
    return b


def label(name, text, anchor, pos, size, font=40, color=(1, 1, 1, 1), align=4, bold=False):
    return {"name": name, "rect": {"anchor": anchor, "position": pos, "size": list(size)},
            "components": [{"class": "Text", "text": text, "fontSize": font, "color": list(color), "alignment": align,
                            "bold": bold}]}


def panel(name, children, color=style.DIM, active=False, anchor=(0.5, 0.5), pos=(0, 0), size=None):
    """A screen over the drive: with no size it dims the whole view (a card among its children
    holds the content); with one it is a card of that size itself."""
    rect = {"anchor": list(anchor), "position": list(pos), "size": list(size)} if size else style.fill()
    return {"name": name, "active": active, "rect": rect,
            "components": [{"class": "Image", "color": list(color)}], "children": children}


def offer_panels():
    # A card across the top centre, between the top bar and the thumbs' controls (narrow enough to
    # keep off the handbrake on a wide phone), so the player can keep driving while it counts down.
    offers = [("STUNT MISSION", "A ramp course is waiting across town.", "GoToStuntMode"),
              ("PARKING MISSION", "A tight bay needs a steady driver.", "GoToParkingMode"),
              ("PARKING MISSION", "Park it before the clock runs out.", "GoToParkingMode")]
    out = []
    for i, (title, text, go) in enumerate(offers):
        out.append(panel(f"newLevelsPanel_{i}", [
            style.image("Header", [0.5, 1], [0, -30], [520, 60], style.HEADER),
            label("Title", title, [0.5, 1], [0, -30], [480, 56], 34, style.GOLD, bold=True),
            label("Body", text, [0.5, 0.5], [0, 36], [480, 40], style.BODY_FONT),
            label(f"panelTimerText_{i}", "", [0.5, 0.5], [0, -4], [480, 36], 24, style.MUTED),
            button("AcceptBtn", "PLAY NOW", go, [0.5, 0], [-122, 48], (220, 64), style.GREEN, font=style.BUTTON_FONT),
            button("DeclineBtn", "NO THANKS", "MissionAbort", [0.5, 0], [122, 48], (220, 64), style.GREY,
                   font=style.BUTTON_FONT),
        ], color=style.CARD, anchor=(0.5, 1), pos=(0, -235), size=(520, 250)))
    return out


def hud():
    kids = [
        # The read-outs, kept inside the screen's safe area (clear of a phone's notch and corners).
        {"name": "Hud", "rect": style.fill(), "components": [{"class": "SafeAreaFit"}], "children": [
            # Dashboard and speedometer, bottom centre.
            {"name": "SpeedMeterContainer", "template": "ui/speed_meter.json",
             "rect": {"anchor": [0.5, 0], "position": [0, 70], "size": [520, 120]}},
            # The odometer on a plate at the top left.
            style.image("DistancePlate", [0, 1], [154, -60], [260, 76], style.PLATE),
            label("DistanceCaption", "DISTANCE", [0, 1], [160, -38], [224, 24], 18, style.MUTED, align=3, bold=True),
            label("DistanceTravelled_Text", "0 M", [0, 1], [160, -70], [224, 40], 32, align=3, bold=True),
        ]},
        label("SpeedText", "0", [1, 0], [-2000, -2000], [10, 10], 10),
        # On-screen driving controls, and the top bar's buttons that hide with them.
        {"name": "MobileControls", "rect": style.fill(), "children": [
            {"name": "TouchControls", "template": "ui/touch_controls.json"},
            {"name": "TopBar", "rect": style.fill(), "components": [{"class": "SafeAreaFit"}], "children": [
                button("PauseBtn", "", "Pause_Btn", [1, 1], [-64, -64], (80, 80), style.HUD_BUTTON,
                       icon="ui/hud_pause.png"),
                button("LightsOnBtn", "LIGHTS ON", "ToggleVehicleLightsON", [1, 1], [-392, -64], (176, 64),
                       style.HUD_BUTTON, font=22),
                button("LightsOffBtn", "LIGHTS OFF", "ToggleVehicleLightsOFF", [1, 1], [-204, -64], (176, 64),
                       style.HUD_BUTTON, font=22),
            ]},
        ]},
        # Above the speedometer, where the right thumb reaches it and the car stays in view.
        button("EngineStart_Btn", "START ENGINE", "StartVehicleEngine", [0.5, 0], [0, 250], (400, 100), style.GREEN,
               font=36),
        # The offer cards sit in a safe-area group, clear of a phone's notch at the top centre.
        {"name": "OfferCards", "rect": style.fill(), "components": [{"class": "SafeAreaFit"}],
         "children": offer_panels()},
    ] + [
        panel("PauseScreen", style.card((520, 400), title="PAUSED") + [
            button("ResumeBtn", "RESUME", "ResumeBtn", [0.5, 0.5], [0, 50], (380, 72), style.GREEN, font=style.BUTTON_FONT),
            button("RestartBtn", "RESTART", "Restart", [0.5, 0.5], [0, -36], (380, 72), style.BUTTON, font=style.BUTTON_FONT),
            button("HomeBtn", "HOME", "HomeBtn", [0.5, 0.5], [0, -122], (380, 72), style.GREY, font=style.BUTTON_FONT),
        ]),
        panel("SpeedCamSuccessPanel", style.card((620, 380), title="SPEED CAMERA BEATEN!", title_color=style.GOLD) + [
            label("RewardCaption", "REWARD", [0.5, 0.5], [0, 84], [560, 32], 22, style.MUTED, bold=True),
            style.image("CashIcon", [0.5, 0.5], [-110, 16], [64, 64], style.TEXT, "ui/icon_cash.png"),
            label("SpeedCamRewardText", "+0", [0.5, 0.5], [100, 16], [300, 96], 80, (0.4, 1, 0.5, 1), align=3, bold=True),
            button("SpeedCamContinueBtn", "CONTINUE", "SpeedCamSuccess_Continue", [0.5, 0.5], [0, -120], (340, 76),
                   style.GREEN, font=style.BUTTON_FONT),
        ]),
        {"name": "SpeedCamCard", "rect": style.fill(), "components": [{"class": "SafeAreaFit"}], "children": [
        {"name": "SpeedCamFailedAnim", "active": False, "rect": {"anchor": [0.5, 1], "position": [0, -190], "size": [560, 150]},
         "components": [
             {"class": "Image", "color": style.CARD},
             {"class": "SpeedCamFailedAnimHandler", "WarningText": "CityCanvas/SpeedCamCard/SpeedCamFailedAnim/WarningText",
              "CurrentSpeed": "CityCanvas/SpeedCamCard/SpeedCamFailedAnim/CurrentSpeed",
              "RequiredSpeed": "CityCanvas/SpeedCamCard/SpeedCamFailedAnim/RequiredSpeed"},
             {"class": "enableCurrentSpeed"}, {"class": "enableRequiredSpeed"}, {"class": "resetAnimation"},
             {"class": "AnimationEvents", "eventTimes": [1.0, 2.2, 3.4],
              "eventTargets": ["CityCanvas/SpeedCamCard/SpeedCamFailedAnim"] * 3,
              "eventOperations": ["EnableCurrentSpeed", "EnableRequiredSpeed", "ResetAnim"]}],
         "children": [
             style.image("Stripe", [0.5, 1], [0, -4], [560, 8], style.RED),
             label("WarningText", "TOO SLOW!", [0.5, 0.5], [0, -4], [520, 110], 60, (1, 0.45, 0.35, 1), bold=True),
             {"name": "CurrentSpeed", "active": False, "rect": style.fill(), "children": [
                 label("Caption", "YOUR SPEED", [0.5, 1], [0, -38], [520, 40], 24, style.MUTED, bold=True),
                 label("SpeedCamCurrentSpeedText", "", [0.5, 0], [0, 50], [520, 72], 56, bold=True)]},
             {"name": "RequiredSpeed", "active": False, "rect": style.fill(), "children": [
                 label("Caption", "NEEDED", [0.5, 1], [0, -38], [520, 40], 24, style.MUTED, bold=True),
                 label("SpeedCamRequiredSpeedText", "", [0.5, 0], [0, 50], [520, 72], 56, style.GOLD, bold=True)]},
         ]}]},
        {"name": "FlashScreen", "active": False, "rect": style.fill(),
         "components": [{"class": "Image", "color": [1, 1, 1, 0.85], "raycastTarget": False},
                        {"class": "flashScript"},
                        {"class": "AnimationEvents", "eventTimes": [0.25], "eventTargets": ["CityCanvas/FlashScreen"],
                         "eventOperations": ["DisableFlash"]}]},
    ]
    titles = [f"CityCanvas/OfferCards/newLevelsPanel_{i}/Title" for i in range(3)]
    kids.append({"name": "OfferTitleColours", "components": [
        {"class": "ColorLerp_WithTime", "lerpTime": 1.2, "ToChangeColors": titles,
         "Colors": [[1, 0.8, 0.2, 1], [1, 0.45, 0.2, 1], [0.5, 0.9, 1, 1]], "nextcolor": [1, 0.8, 0.2, 1]}]})
    return {"name": "CityCanvas", "components": [{"class": "Canvas", "sortOrder": 1}], "children": kids}


def controller():
    park = PARK_BLOCK[1] * (NODES - 1) + PARK_BLOCK[0]  # the blocks are numbered row by row
    c = {"class": "Gameplay_Handler", "PlayerSpawnPoint": "PlayerSpawnPoint",
         "PoliceChaseElements": "PoliceChaseElements", "SpeedCamerasParent": "SpeedCamerasParent",
         "PadestriansParent": "PadestriansParent", "TransficSpawner": "TransficSpawner",
         "TrafficSettings": "TrafficSettings", "MobileControls": "CityCanvas/MobileControls",
         "EngineStart_Btn": "CityCanvas/EngineStart_Btn",
         "SpeedCamFailedAnim": "CityCanvas/SpeedCamCard/SpeedCamFailedAnim",
         "SpeedCamCurrentSpeedText": "CityCanvas/SpeedCamCard/SpeedCamFailedAnim/CurrentSpeed/SpeedCamCurrentSpeedText",
         "SpeedCamRequiredSpeedText": "CityCanvas/SpeedCamCard/SpeedCamFailedAnim/RequiredSpeed/SpeedCamRequiredSpeedText",
         "FlashScreen": "CityCanvas/FlashScreen", "SpeedCamRewardText": "CityCanvas/SpeedCamSuccessPanel/SpeedCamRewardText",
         "SpeedCamSuccessPanel": "CityCanvas/SpeedCamSuccessPanel", "PauseScreen": "CityCanvas/PauseScreen",
         "DistanceTravelled_Text": "CityCanvas/Hud/DistanceTravelled_Text",
         "newLevelsPanel": [f"CityCanvas/OfferCards/newLevelsPanel_{i}" for i in range(3)],
         "panelTimerText": [f"CityCanvas/OfferCards/newLevelsPanel_{i}/panelTimerText_{i}" for i in range(3)],
         # Costly scenery a low-end machine does without: the billboards alone are dozens of draws.
         "ObjectsToTweek": [f"CityBlocks/CityBlock_{park}/{n}" for n in LOW_END_PARK]
                           + [f"CityBlockSolids/CityBlockSolid_{park}/{n}" for n in LOW_END_PARK]
                           + ["Props/Crane", "Billboards"],
         "DashboardSpeedText": "CityCanvas/SpeedText",
         "StreetFx": "CitySounds/StreetFx", "FlashAudio": "CitySounds/FlashAudio",
         "SpeedCamSuccess_Sfx": "CitySounds/SpeedCamSuccess_Sfx", "SpeedCamSuccess_Music": "CitySounds/SpeedCamSuccess_Music",
         "GameplayMusic": "CitySounds/GameplayMusic",
         "MenFx": ["sounds/city_man_1.wav", "sounds/city_man_2.wav"],
         "WomenFx": ["sounds/city_woman_1.wav", "sounds/city_woman_2.wav"]}
    return {"name": "GameplayHandler", "components": [c]}


def widgets():
    return {"version": 1, "comment": "Templates of the city's screens.", "templates": {
        "Button": {"name": "Button", "rect": {"size": [300, 96]},
                   "components": [{"class": "Image", "color": style.BUTTON}, {"class": "Button"}],
                   "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                                 "components": [{"class": "Text", "text": "", "fontSize": style.BUTTON_FONT,
                                                 "color": style.TEXT, "alignment": 4, "bold": True}]}]}},
        "objects": []}


def main():
    city_blocks, block_solids, zones = blocks()
    far = PITCH * (NODES - 1)
    objects = [
        prop("Ground", 0, [far + 400, 2, far + 400], [far / 2, -1, far / 2], [0.55, 0.62, 0.5, 1], "city/grass", [80, 80]),
        group("Streets", streets()),
        city_blocks, block_solids, zones,
        speed_cameras(),
        group("PadestriansParent", [], comps=[sidewalks(), {"class": "PedestrianSpawner", "count": 40,
                                                           "templates": ["Templates/FemaleWalker", "Templates/MaleWalker"]}]),
        {"name": "TransficSpawner", "components": [{"class": "TrafficSpawner", "count": 30,
                                                    "keepClearOf": ["PlayerSpawnPoint"]}]},
        {"name": "TrafficSettings", "components": [road_network()]},
        police(),
        street_props(),
        group("Billboards", [
            billboard("Billboard_0", [PITCH * 1.5, 7.5, -14], 0, -1),
            billboard("Billboard_1", [PITCH * 3 + 14, 7.5, PITCH * 1.5], 90, 1),
            billboard("Billboard_2", [PITCH * 1.5 - 25, 5.0, PITCH * 1.5], 90, 1, slats=6),
        ]),
        templates(),
        {"name": "PlayerSpawnPoint", "transform": {"position": [PITCH + LANE, 0.5, 25.0], "rotation": [0, 0, 0]}},
        hud(),
        controller(),
        city_sounds(),
        # How far the camera draws at each quality level, 0 (lowest) to 5.
        {"name": "CityQuality", "components": [{"class": "CityQualityLevels",
                                                "drawDistance": [90, 130, 180, 260, 400, 1000]}]},
    ]
    scene = {"version": 1, "comment": "The free-roam city, written by tools/make_city_scene.py.", "objects": objects}
    os.makedirs(os.path.join(ROOT, "scenes"), exist_ok=True)
    write_json(os.path.join(ROOT, "scenes", "city.json"), scene)
    write_json(os.path.join(ROOT, "ui", "city_widgets.json"), widgets())


if __name__ == "__main__":
    main()
