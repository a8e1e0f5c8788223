#!/usr/bin/env python3
"""Writes the sea map into the game scene, data/Scene/game.json.

The sea is a row of five basins from the shallows on the left to the abyss on the right,
each floor lower than the last, so the squid explores farther and deeper as it grows.
Rock ridges part the basins; the only way through a ridge is a window at the floor of the
shallower basin, held shut by a gate until the squid reaches the gate's level. Each basin
is a zone whose open-water and ground areas take fish of a band of levels (bigger fish in
deeper basins); the squid starts in the basin of its level. The bands overlap, but an
area behind a gate spawns nothing until that gate is broken ("gateLevel"), so a
kind's fish, counted over the whole sea, never hide where the squid cannot go. Beyond the
shallows every few areas take the free first-level fish instead of the basin's band, so
that a player who has unlocked nothing else still finds food in every basin it can reach.

Only the world part of the scene is written: the root objects "World" (sky, surface, rock,
floor, decor, gates), "ZoneList" (the zones and their area markers) and "PoolManager", the
"startPoint" list of the GameManager, and the "wall" layer with its collision pairs.
Every other object and setting is kept as it is. Tune the layout in BASINS below and run
it again.

Gates are copies of the template data/Resources/Eatable/gate.json (run again after the
template changes); a window is as tall as the gate's "block". Decor sizes come from the
art in data/Img/Env (100 pixels per world unit).

Usage: tools/content/sea_map.py [--check]   (--check: fail if the scene would change)
"""
import argparse
import copy
import json
import math
import random
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SCENE = ROOT / "data" / "Scene" / "game.json"
GATE = ROOT / "data" / "Resources" / "Eatable" / "gate.json"
FISH = ROOT / "data" / "Json" / "fish_info.json"
ENV_ART = ROOT / "data" / "Img" / "Env"
PIXELS_PER_UNIT = 100.0
WORLD_OBJECTS = ("PoolManager", "World", "ZoneList")

# One basin per zone, left to right: its water spans x from `left` to `right`, its floor
# lies at `floor`; it spawns fish of levels `levels` (inclusive); the squid starts there
# at levels `start`; `decor` weights the kinds of decor on its floor; `tint` darkens the
# deeper basins. The ridge after a basin holds the gate of `gate` (the squid's level that
# opens it). In a `welcome` basin the area where the squid starts spawns even beside it,
# so that a new game has fish in view at once (they fade in).
BASINS = [
    dict(name="shallows", left=-16, right=16, floor=-14, levels=(1, 2), start=(1, 2),
         gate=3, welcome=True, decor={"weed": 5, "coral": 1, "rock": 2}, tint=1.0),
    dict(name="reef", left=18, right=54, floor=-22, levels=(2, 4), start=(3, 4),
         gate=5, decor={"weed": 3, "coral": 5, "rock": 2}, tint=0.92),
    dict(name="kelp", left=56, right=96, floor=-30, levels=(4, 6), start=(5, 6),
         gate=7, decor={"weed": 6, "coral": 2, "rock": 3}, tint=0.82),
    dict(name="twilight", left=98, right=142, floor=-38, levels=(6, 8), start=(7, 8),
         gate=9, decor={"weed": 1, "coral": 3, "rock": 5}, tint=0.68),
    dict(name="abyss", left=144, right=192, floor=-48, levels=(8, 10), start=(9, 10),
         gate=None, decor={"weed": 0, "coral": 2, "rock": 7}, tint=0.55),
]
RIDGE = 2.0          # thickness of ridges and side walls
SURFACE_Y = 0.0      # rock is drawn up to the surface and no higher
BOULDER_OUT = 0.1    # boulders stand out of a rock face at most this far into the water
SKY_TOP = 16.0
OUTSIDE = 40.0       # rock and sky reach this far beyond the side walls, for any window shape
BOTTOM_MARGIN = 14.0  # rock below the deepest floor, enough for the widest camera
AREA_WIDTH = 11.0    # open-water areas lie about this far apart...
AREA_HEIGHT = 9.0
AREA_REACH = 0.35    # ...and reach this share of it into their neighbours, so fish roam across
GROUND_WIDTH = 12.0  # ...and ground strips about this long
SURFACE_GAP = 1.0    # open water starts this far below the surface
GROUND_BAND = (0.3, 1.0)  # ground strips: this far above the floor
DECOR_PER_UNIT = 0.32
TILE_OVERLAP = 0.03  # floor tiles reach this far into their neighbours
FREE_LEVELS = (1, 1)  # the free fish: plankton in open water, shrimp on the ground
FREE_EVERY = 3        # beyond the shallows, every third area of each kind takes them

ROCK = "#6d5c4b"
SKY = "#cdebf7"
SURFACE = "#eef9ff"
# The sand is drawn over what sinks into it: the squid's legs and tentacles (60 to 65) and
# the background bubbles; the squid's body (70) stays in front, and decor, fish and drops
# stand behind its edge, their feet hidden where they dip below it.
ORDER = {"sky": -95, "rock": -60, "boulder": -56, "decor": -45, "surface": 5, "sand": 66,
         "floor": 67}
DECOR_ART = {kind: [f"{kind}_{i}" for i in range(3)] for kind in ("weed", "coral", "rock")}


def r2(v):
    """A coordinate to a millimetre; whole numbers are written without a fraction."""
    v = round(v + 0.0, 3)
    return int(v) if v == int(v) else v


def hexcolor(color, factor):
    """`color` ("#rrggbb") darkened by `factor`."""
    c = [int(color[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{max(0, min(255, round(x * factor))):02x}" for x in c)


def sand_color():
    """The colour at the bottom of the floor strip, so the sand under it continues it."""
    stops = re.findall(r'stop-color="(#[0-9a-fA-F]{6})"', (ENV_ART / "floor.svg").read_text(encoding="utf-8"))
    if not stops:
        raise SystemExit(f"{ENV_ART / 'floor.svg'}: no gradient to take the sand colour from")
    return stops[-1]


def art_size(name):
    svg = ENV_ART / f"{name}.svg"
    head = svg.read_text(encoding="utf-8")[:2000]
    w = re.search(r'\bwidth="([\d.]+)', head)
    h = re.search(r'\bheight="([\d.]+)', head)
    return float(w.group(1)) / PIXELS_PER_UNIT, float(h.group(1)) / PIXELS_PER_UNIT


def box(name, x0, y0, x1, y1, color=None, layer="wall", tag=None, trigger=False, order=None):
    """A static box collider between the corners, filled with `color` when given."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    w, h = abs(x1 - x0), abs(y1 - y0)
    collider = {"type": "BoxCollider2D", "size": [r2(w), r2(h)]}
    if trigger:
        collider["isTrigger"] = True
    obj = {"name": name, "layer": layer, "position": [r2(cx), r2(cy)], "components": [collider]}
    if tag:
        obj["tag"] = tag
    if color:
        # A line as thick as the box paints it.
        obj["components"].append({"type": "LineRenderer", "points": [[r2(x0), r2(cy)], [r2(x1), r2(cy)]],
                                  "startWidth": r2(h), "endWidth": r2(h), "color": color,
                                  "sortingOrder": order if order is not None else ORDER["rock"]})
    return obj


def sprite(name, path, x, y, order, scale=(1, 1), color=None, flip=False):
    comp = {"type": "SpriteRenderer", "sprite": path, "sortingOrder": order}
    if color:
        comp["color"] = color
    if flip:
        comp["flipX"] = True
    obj = {"name": name, "position": [r2(x), r2(y)], "components": [comp]}
    if scale != (1, 1):
        obj["scale"] = [r2(scale[0]), r2(scale[1])]
    return obj


def gate_block_height(gate):
    for child in gate.get("children", []):
        if child.get("name") == "block":
            for comp in child.get("components", []):
                if comp.get("type") == "BoxCollider2D":
                    return float(comp.get("size", [1, 1])[1])
    raise SystemExit(f"{GATE}: the gate has no block with a BoxCollider2D")


def make_gate(template, level, x, y):
    gate = copy.deepcopy(template)
    gate["name"] = f"gate_lv{level}"
    gate["position"] = [r2(x), r2(y)]
    for comp in gate.get("components", []):
        if comp.get("type") == "GateInGame":
            comp["followLevel"] = level
            break
    else:
        raise SystemExit(f"{GATE}: the gate template has no GateInGame")
    # The padlock says which level opens the gate.
    badge = ROOT / "data" / "Img" / "Mark" / f"mark_gate_{level}.svg"
    if not badge.exists():
        raise SystemExit(f"{badge.relative_to(ROOT)} is missing: run tools/art/sea_art.py")
    for block in gate.get("children", []):
        for mark in block.get("children", []):
            if mark.get("name") == "mark":
                for comp in mark.get("components", []):
                    if comp.get("type") == "SpriteRenderer":
                        comp["sprite"] = f"Img/Mark/mark_gate_{level}"
    return gate


def split(lo, hi, size):
    """Equal pieces of about `size` covering lo..hi."""
    n = max(1, round((hi - lo) / size))
    step = (hi - lo) / n
    return [(lo + i * step, lo + (i + 1) * step) for i in range(n)]


def interleave(opens, grounds):
    """Ground areas spread evenly among the open ones, so both kinds get turns."""
    out, g = [], 0
    for i, a in enumerate(opens):
        out.append(a)
        while g < len(grounds) and (g + 1) * len(opens) <= (i + 1) * len(grounds):
            out.append(grounds[g])
            g += 1
    return out + grounds[g:]


def zone(index, basin):
    """The zone object of a basin: its areas and their corner markers."""
    left, right, floor = basin["left"], basin["right"], basin["floor"]
    gate = BASINS[index - 1]["gate"] if index > 0 else None
    start = start_point(basin)
    opens, grounds = [], []
    x_lo, x_hi = left + 0.5, right - 0.5
    y_lo, y_hi = floor + GROUND_BAND[1] + 0.5, -SURFACE_GAP
    for (x0, x1) in split(x_lo, x_hi, AREA_WIDTH):
        for (y0, y1) in split(y_lo, y_hi, AREA_HEIGHT):
            near = basin.get("welcome", False) and x0 <= start[0] <= x1 and y0 <= start[1] <= y1
            rx, ry = (x1 - x0) * AREA_REACH, (y1 - y0) * AREA_REACH
            opens.append(((max(x_lo, x0 - rx), min(y_hi, y1 + ry)),
                          (min(x_hi, x1 + rx), max(y_lo, y0 - ry)), False, near))
    for (x0, x1) in split(left + 1.0, right - 1.0, GROUND_WIDTH):
        grounds.append(((x0, floor + GROUND_BAND[1]), (x1, floor + GROUND_BAND[0]), True, False))
    areas, markers = [], []
    turns = {False: 0, True: 0}
    for i, (lt, rb, ground, near) in enumerate(interleave(opens, grounds)):
        free = gate is not None and turns[ground] % FREE_EVERY == 1
        turns[ground] += 1
        lo, hi = FREE_LEVELS if free else basin["levels"]
        areas.append({"leftTop": f"a{i}_lt", "rightBottom": f"a{i}_rb", "isGround": ground,
                      "minFishLevel": lo, "maxFishLevel": hi})
        if gate is not None:
            areas[-1]["gateLevel"] = gate
        if near:
            areas[-1]["ignoreDistance"] = True
        markers.append({"name": f"a{i}_lt", "position": [r2(lt[0]), r2(lt[1])]})
        markers.append({"name": f"a{i}_rb", "position": [r2(rb[0]), r2(rb[1])]})
    return {"name": f"Zone{index}_{basin['name']}",
            "components": [{"type": "Zone", "zoneAreas": areas}], "children": markers}


def decor(basin, rng, x0, x1):
    """Weeds, coral and rocks standing on the floor between x0 and x1."""
    kinds = [k for k, w in basin["decor"].items() for _ in range(w)]
    out = []
    n = int((x1 - x0) * DECOR_PER_UNIT)
    color = hexcolor("#ffffff", basin["tint"]) if basin["tint"] < 1 else None
    for i in range(n):
        kind = rng.choice(kinds)
        art = rng.choice(DECOR_ART[kind])
        w, h = art_size(art)
        s = rng.uniform(0.8, 1.25)
        x = rng.uniform(x0 + w * s / 2, x1 - w * s / 2)
        # Stand it on the sand, sunk a little so it does not float.
        y = basin["floor"] + h * s / 2 - 0.12
        out.append(sprite(f"{art}_{i}", f"Img/Env/{art}", x, y, ORDER["decor"] + rng.randint(0, 3),
                          (s, s), color, flip=rng.random() < 0.5))
    return out


def boulders(name, rng, faces, y0, y1, tint):
    """Overlapping boulders along the vertical rock faces in `faces` (x, and the side its
    water lies on: 1 for +x), from y0 up to y1 (none reaches above it), so a wall reads as
    rock rather than a flat board. They sit in the rock and stand out of its face by at
    most BOULDER_OUT, so what stops the squid at the face is where the rock is drawn."""
    out = []
    color = hexcolor("#ffffff", tint * 0.75)
    for face, side in faces:
        y = y0
        while y < y1:
            art = rng.choice(DECOR_ART["rock"])
            w, h = art_size(art)
            s = rng.uniform(0.8, 1.1)
            if y + h * s > y1:
                # The last one shrinks to end at the top; a sliver is left out.
                s = (y1 - y) / h
                if s < 0.4:
                    break
            x = face - side * (w * s / 2 - rng.uniform(-BOULDER_OUT, BOULDER_OUT))
            out.append(sprite(f"{name}_{len(out)}", f"Img/Env/{art}", x, y + h * s / 2,
                              ORDER["boulder"], (s, s), color, flip=rng.random() < 0.5))
            y += max(0.9, h * s * 0.7)
    return out


def floor_tiles(basin, index, x0, x1):
    w, h = art_size("floor")
    n = max(1, math.ceil((x1 - x0) / w))
    sx = (x1 - x0) / (n * w)
    # Each tile a little wider than its share, so neighbours overlap and no seam of water
    # shows between them however the screen rounds their edges.
    overlap = (sx * w + 2 * TILE_OVERLAP) / w
    color = hexcolor("#ffffff", basin["tint"]) if basin["tint"] < 1 else None
    # The tile's sand line lies about a quarter of its height below its top edge; it is
    # put on the floor, where drops come to rest and decor stands.
    y = basin["floor"] + 0.27 * h - h / 2
    return [sprite(f"floor{index}_{i}", "Img/Env/floor", x0 + (i + 0.5) * w * sx, y,
                   ORDER["floor"], (overlap, 1), color) for i in range(n)]


def world(gate_template):
    window = gate_block_height(gate_template)
    bottom = min(b["floor"] for b in BASINS) - BOTTOM_MARGIN
    west = BASINS[0]["left"] - RIDGE
    east = BASINS[-1]["right"] + RIDGE
    rng = random.Random(7)

    rock, floors, tiles, props, gates = [], [], [], [], []
    sand_base = sand_color()
    # Side walls, drawn far out and up to the surface. The surface is a ceiling (unseen):
    # the squid's body stops at it with its whole picture in the water.
    rock.append(box("wall_west", west - OUTSIDE, bottom, BASINS[0]["left"], SURFACE_Y, ROCK))
    rock.append(box("wall_east", BASINS[-1]["right"], bottom, east + OUTSIDE, SURFACE_Y, ROCK))
    rock.append(box("ceiling", west - OUTSIDE, SURFACE_Y, east + OUTSIDE, SURFACE_Y + RIDGE))
    rock += boulders("west_boulder", rng, [(BASINS[0]["left"], 1)], BASINS[0]["floor"], SURFACE_Y,
                     1.0)
    rock += boulders("east_boulder", rng, [(BASINS[-1]["right"], -1)], BASINS[-1]["floor"],
                     SURFACE_Y, BASINS[-1]["tint"])
    for i, b in enumerate(BASINS):
        sand = hexcolor(sand_base, b["tint"])
        rock.append(box(f"bed{i}", b["left"], bottom, b["right"], b["floor"], sand,
                        order=ORDER["sand"]))
        ridge = None
        if i + 1 < len(BASINS):
            ridge = (b["right"], BASINS[i + 1]["left"])
            gx = (ridge[0] + ridge[1]) / 2
            low, high = b["floor"], b["floor"] + window
            rock.append(box(f"ridge{i}_low", ridge[0], bottom, ridge[1], low, sand,
                            order=ORDER["sand"]))
            rock.append(box(f"ridge{i}_high", ridge[0], high, ridge[1], SURFACE_Y, ROCK))
            rock += boulders(f"ridge{i}_boulder", rng, [(ridge[0], -1), (ridge[1], 1)], high,
                             SURFACE_Y, b["tint"])
            gates.append(make_gate(gate_template, b["gate"], gx, (low + high) / 2))
        # Drops come to rest on the sand, also in the window of the ridge.
        x1 = ridge[1] if ridge else b["right"]
        floors.append(box(f"floor{i}", b["left"], b["floor"] - 0.8, x1, b["floor"] + 0.2,
                          layer="floor", tag="floor", trigger=True))
        tiles += floor_tiles(b, i, b["left"], x1)
        props += decor(b, rng, b["left"] + 0.5, b["right"] - 0.5)

    surface = [[r2(x), r2(SURFACE_Y + 0.05 * math.sin(x * 0.9))]
               for x in range(int(west), int(east) + 1)]
    return {"name": "World", "children": [
        {"name": "Sky", "components": [{"type": "LineRenderer",
                                        "points": [[west - OUTSIDE, SKY_TOP / 2],
                                                   [east + OUTSIDE, SKY_TOP / 2]],
                                        "startWidth": SKY_TOP, "endWidth": SKY_TOP,
                                        "color": SKY, "sortingOrder": ORDER["sky"]}]},
        {"name": "Surface", "components": [{"type": "LineRenderer", "points": surface,
                                            "startWidth": 0.12, "endWidth": 0.12,
                                            "color": SURFACE, "sortingOrder": ORDER["surface"]}]},
        {"name": "Rock", "children": rock},
        {"name": "Floor", "children": floors + tiles},
        {"name": "Decor", "children": props},
        {"name": "Gates", "children": gates},
    ]}


def start_point(basin):
    """Mid-basin, a little above half its depth: open water with room all round."""
    return (basin["left"] + basin["right"]) / 2, basin["floor"] * 0.5 + 3


def start_points():
    points = []
    for b in BASINS:
        x, y = start_point(b)
        points.append({"name": b["name"], "start_level": b["start"][0], "end_level": b["start"][1],
                       "point": {"x": r2(x), "y": r2(y)}})
    return points


def check_coverage():
    """Every fish must have a basin and an area kind that takes it."""
    rows = next(iter(json.loads(FISH.read_text(encoding="utf-8")).values()))
    for fish in rows:
        level = fish.get("level", 0)
        if not any(b["levels"][0] <= level <= b["levels"][1] for b in BASINS):
            raise SystemExit(f"no basin takes {fish['key']} (level {level})")


def build(scene):
    gate_template = json.loads(GATE.read_text(encoding="utf-8"))
    check_coverage()
    layers = scene.setdefault("layers", [])
    if "wall" not in layers:
        layers.append("wall")
    pairs = scene.setdefault("noCollide", [])
    # Tentacles and pets reach through rock; only the squid and drops meet it.
    for pair in (["leg", "wall"], ["pet", "wall"]):
        if pair not in pairs:
            pairs.append(pair)
    made = {"PoolManager": {"name": "PoolManager", "components": [{"type": "PoolManager"}]},
            "World": world(gate_template),
            "ZoneList": {"name": "ZoneList", "children": [zone(i, b) for i, b in enumerate(BASINS)]}}
    objects = [o for o in scene["objects"] if o.get("name") not in WORLD_OBJECTS]
    # The world goes right after the controller, in a fixed order.
    at = next((i + 1 for i, o in enumerate(objects) if o.get("name") == "GameManager"), 0)
    objects[at:at] = [made[name] for name in WORLD_OBJECTS]
    scene["objects"] = objects
    for obj in objects:
        for comp in obj.get("components", []):
            if comp.get("type") == "GameManager":
                comp["startPoint"] = start_points()
    return scene


def dump_compact(value, indent):
    """The map's own objects: two-space indents, but a list of plain values (a position,
    a size, a colour) on one line, which keeps the map readable."""
    pad = " " * indent
    if isinstance(value, dict) and value:
        items = [f"{pad}  {json.dumps(k, ensure_ascii=False)}: {dump_compact(v, indent + 2)}"
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + f"\n{pad}}}"
    if isinstance(value, list) and value and any(isinstance(v, (dict, list)) for v in value):
        items = [f"{pad}  {dump_compact(v, indent + 2)}" for v in value]
        return "[\n" + ",\n".join(items) + f"\n{pad}]"
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def dump_plain(value, indent):
    """Everything else exactly as the scene has it written (two-space indents)."""
    return json.dumps(value, indent=2, ensure_ascii=False).replace("\n", "\n" + " " * indent)


def dump(scene):
    # The interface tree is ui_tree.py's; it is written the way that generator writes it.
    from ui_tree import dump as dump_interface

    def writer(o):
        if o.get("name") in WORLD_OBJECTS:
            return dump_compact
        return dump_interface if o.get("name") == "layeredUI" else dump_plain

    parts = []
    for key, value in scene.items():
        if key == "objects":
            objects = [f"    {writer(o)(o, 4)}" for o in value]
            parts.append('  "objects": [\n' + ",\n".join(objects) + "\n  ]")
        else:
            parts.append(f"  {json.dumps(key)}: {dump_plain(value, 2)}")
    return "{\n" + ",\n".join(parts) + "\n}\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail if the scene would change")
    args = parser.parse_args()
    before = json.loads(SCENE.read_text(encoding="utf-8"))
    after = build(copy.deepcopy(before))
    if args.check:
        if after != before:
            print(f"{SCENE.relative_to(ROOT)} is not what {Path(__file__).name} writes", file=sys.stderr)
            return 1
        return 0
    SCENE.write_text(dump(after), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
