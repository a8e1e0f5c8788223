#!/usr/bin/env python3
"""Writes the object template of every fish in data/Json/fish_info.json to
data/Resources/Fish/<key>.json, so the templates stay in step with the fish table.

Run it again after changing the table or redrawing the fish art. A fish's size comes
from its first frame (data/Img/Fish/<key>_0.svg, 100 pixels per world unit); a fish
without art yet gets a size by its level. The art faces left, so the "mouth" child sits
at the left tip; its distance from the centre is how close a fish swims to its target
before it picks the next one.

Usage: tools/content/fish_templates.py [--check]   (--check: fail if a file would change)
"""
import argparse
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TABLE = ROOT / "data" / "Json" / "fish_info.json"
ART = ROOT / "data" / "Img" / "Fish"
OUT = ROOT / "data" / "Resources" / "Fish"
PIXELS_PER_UNIT = 100.0


def art_size(key):
    """(width, height) in world units from the first frame's SVG, or None."""
    svg = ART / f"{key}_0.svg"
    if not svg.exists():
        return None
    head = svg.read_text(encoding="utf-8")[:2000]
    w = re.search(r'\bwidth="([\d.]+)', head)
    h = re.search(r'\bheight="([\d.]+)', head)
    if not w or not h:
        return None
    return float(w.group(1)) / PIXELS_PER_UNIT, float(h.group(1)) / PIXELS_PER_UNIT


def fallback_size(fish):
    width = 0.5 + 0.22 * max(1, fish.get("level", 1))
    return width, width * 0.45


def template(fish):
    key = fish["key"]
    width, height = art_size(key) or fallback_size(fish)
    return {
        "name": key,
        "tag": "fish",
        "layer": "fish",
        "components": [
            {"type": "SpriteRenderer", "sprite": f"Img/Fish/{key}_0",
             "sortingOrder": fish.get("sprite_order", 0), "outlineWidth": 3},
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
            # Tentacle tips and pets find fish by overlap: the circle covers most of the body.
            {"type": "CircleCollider2D", "isTrigger": True,
             "radius": round(0.45 * (width + height) / 2, 3)},
            {"type": "FishInGame", "imgs": f"Img/Fish/{key}", "imgInterval": 0.5},
        ],
        "children": [
            {"name": "mark", "position": [0, round(height / 2 + 0.2, 3)]},
            {"name": "mouth", "position": [round(-0.4 * width, 3), 0]},
        ],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    rows = json.loads(TABLE.read_text(encoding="utf-8"))["fish_list"]
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    for fish in rows:
        path = OUT / f"{fish['key']}.json"
        text = json.dumps(template(fish), indent=2) + "\n"
        if path.exists() and path.read_text(encoding="utf-8") == text:
            continue
        stale.append(path.name)
        if not args.check:
            path.write_text(text, encoding="utf-8")
    if args.check and stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    print(f"{len(rows)} fish templates, {len(stale)} {'stale' if args.check else 'written'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
