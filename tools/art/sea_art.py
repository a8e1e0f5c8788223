#!/usr/bin/env python3
"""Writes the game's sea art as SVG files under data/Img: fish and their book icons,
the squid by tier with its flap frames, pets and their list pictures, the turtle, eatables, map marks, the target
arrow, the swim and ink effects and sea-floor decor.

Every run writes the same files (all randomness is seeded). Conventions are in
data/Img/README.md. Run from anywhere: python3 tools/art/sea_art.py
"""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from sea import big, companions, creatures, decor, effects, fish, items, squid  # noqa: E402
from sea import geom  # noqa: E402
from sea.draw import fit, fit_to_first  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
IMG = ROOT / "data" / "Img"

FISH_FRAMES = 3  # one tail stroke: centre, up, down, evenly spaced round the cycle
BOOK_SIZE = 160
REWARD_PICTURES = ("coin", "gene", "cucumber")
BOOK_BOX = 136  # the creature's larger side inside the book icon
BOOK_TILT = 0.55  # radians, for long creatures


def designs():
    """Each fish design is a public function named after its key in fish, creatures or big."""
    table = {}
    for module in (fish, creatures, big):
        for name in dir(module):
            value = getattr(module, name)
            if callable(value) and getattr(value, "__module__", "") == module.__name__ and not name.startswith("_"):
                table[name] = value
    return table


def write(path, width, height, drawing):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(drawing.svg(width, height))


def write_frames(folder, stem, frames):
    w, h, moved = fit(frames)
    for i, d in enumerate(moved):
        write(folder / f"{stem}_{i}.svg", w, h, d)


def write_fish(keys):
    table = designs()
    missing = [k for k in keys if k not in table]
    if missing:
        sys.exit(f"sea_art: no design for fish {', '.join(missing)}")
    for key in keys:
        draw = table[key]
        frames = [draw(2 * math.pi * i / FISH_FRAMES) for i in range(FISH_FRAMES)]
        write_frames(IMG / "Fish", key, frames)
        w, h, (icon,) = fit([book_pose(frames[0])], square=BOOK_SIZE, box=BOOK_BOX)
        write(IMG / "UI" / "Fish" / f"{key}.svg", w, h, icon)


def book_pose(drawing):
    """Long thin creatures lie on the diagonal of their book icon so they stay readable."""
    x0, y0, x1, y1 = drawing.bounds()
    if (x1 - x0) / (y1 - y0) < 2.8:
        return drawing
    return drawing.mapped(lambda p: geom.rotate(p, BOOK_TILT))  # nose up


def keys_of(table, list_name):
    data = json.loads((ROOT / "data" / "Json" / table).read_text())
    return [entry["key"] for entry in data[list_name]]


def write_single(folder, name, drawing):
    w, h, (moved,) = fit([drawing])
    write(folder / f"{name}.svg", w, h, moved)


def main():
    write_fish(keys_of("fish_info.json", "fish_list"))
    for key in keys_of("pet.json", "pet_list"):
        frames = companions.pet(key)
        write_frames(IMG / "Pet", key, frames)
        # The pet list's picture, in the fish book's frame.
        w, h, (icon,) = fit(frames[:1], square=BOOK_SIZE, box=BOOK_BOX)
        write(IMG / "UI" / "Pet" / f"{key}.svg", w, h, icon)
    write_frames(IMG / "Turtle", "turtle", companions.turtle())
    for name, drawing in squid.parts():
        write_single(IMG / "Squid", name, drawing)
    for stem, frames in squid.body_frames():
        # frame 0 is body_tier to the byte; the flap frame keeps its canvas and pivot
        w, h, moved, inside = fit_to_first(frames)
        if not inside:
            sys.exit(f"sea_art: {stem}_2 reaches outside the canvas of its rest pose")
        # The body's flap counts its frames from 1: squid{tier}_1 is the rest pose.
        for i, d in enumerate(moved, start=1):
            write(IMG / "Squid" / f"{stem}_{i}.svg", w, h, d)
        # The rest pose is also the squid's portrait in the generation panel.
        write(IMG / "UI" / "Squid" / f"{stem}.svg", w, h, moved[0])
    for name, drawing, size in items.eatables():
        if size:
            x0, y0, x1, y1 = drawing.bounds()
            if x0 < 0 or y0 < 0 or x1 > size + 0.5 or y1 > size + 0.5:
                sys.exit(f"sea_art: {name} does not fit its {size} px square")
            write(IMG / "Eatable" / f"{name}.svg", size, size, drawing)
        else:
            write_single(IMG / "Eatable", name, drawing)
        if name in REWARD_PICTURES:
            # The calendar's and the reward box's picture of the reward, in the book frame.
            w, h, (icon,) = fit([drawing], square=BOOK_SIZE, box=BOOK_BOX)
            write(IMG / "UI" / "Common" / f"{name}.svg", w, h, icon)
    for name, drawing in items.marks():
        write_single(IMG / "Mark", name, drawing)
    for folder, name, w, h, drawing in effects.fixed():
        moved = drawing.mapped(lambda p: (p[0] + w / 2, p[1] + h / 2))
        x0, y0, x1, y1 = moved.bounds()
        if x0 < 0 or y0 < 0 or x1 > w or y1 > h:
            sys.exit(f"sea_art: {name} does not fit its {w} x {h} canvas")
        write(IMG / folder / f"{name}.svg", w, h, moved)
    for name, (w, h, drawing) in decor.tiles():
        write(IMG / "Env" / f"{name}.svg", w, h, drawing)
    for name, drawing in decor.props():
        write_single(IMG / "Env", name, drawing)


if __name__ == "__main__":
    main()
