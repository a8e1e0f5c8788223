#!/usr/bin/env python3
"""Writes the companions' content: the object template of every pet in data/Json/pet.json
to data/Resources/Pet/<key>.json, and the components of the scene's "Turtle" object in
data/Scene/game.json.

Only the "Turtle" object of the scene is touched: its text is replaced where it stands and
every other byte of the scene stays as it is. Sizes come from the art (100 pixels per world
unit; data/Img/Pet/<key>_0.svg, data/Img/Turtle/turtle_0.svg).

The event pets grow with the squid: they have three looks "tier1".."tier3", the same art
ever larger, and the game shows the one for the squid's tier. The other pets have the one
look "renderer". Each look plays the pet's two swim frames.

Usage: tools/content/companion_templates.py [--check]   (--check: fail if a file would change)
"""
import argparse
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TABLE = ROOT / "data" / "Json" / "pet.json"
PET_ART = ROOT / "data" / "Img" / "Pet"
TURTLE_ART = ROOT / "data" / "Img" / "Turtle"
OUT = ROOT / "data" / "Resources" / "Pet"
SCENE = ROOT / "data" / "Scene" / "game.json"
PIXELS_PER_UNIT = 100.0
PET_ORDER = 70
TIER_SCALES = {"tier1": 1.0, "tier2": 1.25, "tier3": 1.5}


def art_size(svg):
    head = svg.read_text(encoding="utf-8")[:2000]
    w = re.search(r'\bwidth="([\d.]+)', head)
    h = re.search(r'\bheight="([\d.]+)', head)
    return float(w.group(1)) / PIXELS_PER_UNIT, float(h.group(1)) / PIXELS_PER_UNIT


def look(name, key, scale, active):
    node = {
        "name": name,
        "components": [
            {"type": "SpriteRenderer", "sprite": f"Img/Pet/{key}_0", "sortingOrder": PET_ORDER,
             "outlineWidth": 3},
            {"type": "SpriteSwap", "sprites": f"Img/Pet/{key}", "delay": 0.3},
        ],
    }
    if scale != 1.0:
        node["scale"] = [scale, scale]
    if not active:
        node["active"] = False
    return node


def pet_template(pet):
    key = pet["key"]
    width, height = art_size(PET_ART / f"{key}_0.svg")
    tiered = pet.get("is_event", False)
    if tiered:
        looks = [look(name, key, scale, name == "tier1") for name, scale in TIER_SCALES.items()]
    else:
        looks = [look("renderer", key, 1.0, True)]
    return {
        "name": key,
        "tag": "pet",
        "layer": "pet",
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
            # The pet meets the drops it goes for through this circle.
            {"type": "CircleCollider2D", "isTrigger": True,
             "radius": round(0.45 * (width + height) / 2, 3)},
            {"type": "PetInGame", "isTierRenderer": tiered},
        ],
        "children": looks + [{"name": "mouth", "position": [round(-0.4 * width, 3), 0]}],
    }


def turtle_object():
    width, height = art_size(TURTLE_ART / "turtle_0.svg")
    return {
        "name": "Turtle",
        "tag": "turtle",
        "layer": "fish",
        "active": False,
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
            {"type": "CircleCollider2D", "isTrigger": True,
             "radius": round(0.45 * (width + height) / 2, 3)},
            {"type": "TurtleInGame"},
        ],
        "children": [
            {
                "name": "render",
                "components": [
                    {"type": "SpriteRenderer", "sprite": "Img/Turtle/turtle_0",
                     "sortingOrder": PET_ORDER, "outlineWidth": 4},
                    {"type": "SpriteSwap", "sprites": "Img/Turtle/turtle", "delay": 0.5},
                ],
            }
        ],
    }


def object_span(text, name):
    """Start and end of the scene's root object called `name`, as the scene writes it:
    four spaces, a brace, and its name first."""
    start = text.find(f'    {{\n      "name": {json.dumps(name)}')
    if start < 0:
        return None
    end = text.find("\n    }", start)
    return start, end + len("\n    }")


def scene_with_turtle(text):
    span = object_span(text, "Turtle")
    if not span:
        sys.exit("companion_templates: the scene has no root object \"Turtle\"")
    body = "    " + json.dumps(turtle_object(), indent=2, ensure_ascii=False).replace("\n", "\n    ")
    return text[: span[0]] + body + text[span[1]:]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    pets = json.loads(TABLE.read_text(encoding="utf-8"))["pet_list"]
    outputs = {OUT / f"{pet['key']}.json": json.dumps(pet_template(pet), indent=2) + "\n"
               for pet in pets}
    scene = SCENE.read_text(encoding="utf-8")
    outputs[SCENE] = scene_with_turtle(scene)
    json.loads(outputs[SCENE])  # still one JSON document
    OUT.mkdir(parents=True, exist_ok=True)
    stale = [p for p, text in outputs.items()
             if not p.exists() or p.read_text(encoding="utf-8") != text]
    if args.check:
        if stale:
            print("out of date: " + ", ".join(p.name for p in stale), file=sys.stderr)
            return 1
        return 0
    for path in stale:
        path.write_text(outputs[path], encoding="utf-8")
    print(f"{len(pets)} pet templates and the turtle, {len(stale)} written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
