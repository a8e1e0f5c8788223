#!/usr/bin/env python3
"""Writes the sea backgrounds, one per tier, as SVG files into data/Img/Env.

Deeper tiers get darker water and fewer light rays. Run from the repository root:
python3 tools/art/env_art.py
"""
import pathlib
import random

OUT = pathlib.Path(__file__).resolve().parents[2] / "data" / "Img" / "Env"

# (top colour, bottom colour, ray opacity) from the shallows to the deep.
TIERS = [
    ("#4fb3d9", "#1f6f99", 0.07),
    ("#3a97c4", "#195a85", 0.055),
    ("#2a789f", "#12456b", 0.04),
    ("#1d5a80", "#0b3152", 0.025),
    ("#143f5e", "#061b33", 0.012),
]


def background(top, bottom, rays):
    w, h = 540, 960
    ray_paths = "".join(
        f'<path d="M{x} 0 L{x + 30} 0 L{x - 90} {h} L{x - 150} {h} Z" fill="#ffffff" '
        f'fill-opacity="{rays}"/>'
        for x in (60, 230, 420))
    rnd = random.Random(7)  # the same specks on every run
    specks = "".join(
        f'<circle cx="{rnd.randrange(w)}" cy="{rnd.randrange(h)}" r="{rnd.choice((1, 1, 2, 3))}" '
        f'fill="#ffffff" fill-opacity="0.15"/>' for _ in range(40))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n'
            f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            f'</linearGradient></defs>\n'
            f'<rect width="{w}" height="{h}" fill="url(#g)"/>\n{ray_paths}\n{specks}\n</svg>\n')


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for tier, (top, bottom, rays) in enumerate(TIERS, start=1):
        (OUT / f"bg_tier{tier}.svg").write_text(background(top, bottom, rays))


if __name__ == "__main__":
    main()
