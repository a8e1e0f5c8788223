#!/usr/bin/env python3
"""Writes the game's icon as SVG into data/Img/App.

icon.svg   the window, menu and launcher icon: the tier-1 squid's pink mantle, fins and
           eyes over a deep-sea tile, its arms curling below, a few bubbles rising
icon_s.svg the small notification icon: the same squid as one white silhouette on
           nothing, as phones want notification icons

Run from the repository root: python3 tools/art/app_icon.py
"""
import math
import pathlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "data" / "Img" / "App"
SIZE = 256
INK = "#482d3d"  # the squid's outline, as on its body sprites


def arm(root, length, bend, width):
    """A tapered arm as one closed path: wide at the root, round at the tip, curling by
    `bend` radians over its length."""
    steps = 14
    x, y = root
    heading = math.pi / 2  # straight down
    centre = [(x, y)]
    for i in range(steps):
        heading += bend / steps * (0.4 + 1.2 * i / steps)  # tighter towards the tip
        x += math.cos(heading) * length / steps
        y += math.sin(heading) * length / steps
        centre.append((x, y))
    left, right = [], []
    for i, (px, py) in enumerate(centre):
        qx, qy = centre[min(i + 1, steps)] if i < steps else centre[i]
        if i == steps:
            qx, qy = 2 * px - centre[i - 1][0], 2 * py - centre[i - 1][1]
        dx, dy = qx - px, qy - py
        n = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / n, dx / n
        half = width / 2 * (1.0 - 0.8 * i / steps)
        left.append((px + nx * half, py + ny * half))
        right.append((px - nx * half, py - ny * half))
    tip = width / 2 * 0.2
    pts = " ".join(f"{px:.1f} {py:.1f}" for px, py in left)
    back = " ".join(f"{px:.1f} {py:.1f}" for px, py in reversed(right))
    return (f"M{pts} A{tip:.1f} {tip:.1f} 0 0 1 {right[-1][0]:.1f} {right[-1][1]:.1f} "
            f"L{back} Z")


def squid_shapes():
    """(path, kind) pairs of the squid, back to front."""
    shapes = []
    # Arms first, so the mantle covers their roots.
    for root_x, bend, length in [(96, 1.9, 84), (112, 1.0, 90), (128, -0.3, 92),
                                 (144, -1.0, 90), (160, -1.9, 84)]:
        shapes.append((arm((root_x, 150), length, bend, 22), "arm"))
    # Fins on each side of the mantle's crown.
    shapes.append(("M92 70 C72 66 56 84 52 100 C66 102 84 98 100 92 Z", "fin"))
    shapes.append(("M164 70 C184 66 200 84 204 100 C190 102 172 98 156 92 Z", "fin"))
    # The mantle: a round-bottomed drop pointing up.
    shapes.append(("M128 26 C150 40 178 76 180 116 C182 150 160 170 128 170 "
                   "C96 170 74 150 76 116 C78 76 106 40 128 26 Z", "mantle"))
    return shapes


def icon():
    parts = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
        f'viewBox="0 0 {SIZE} {SIZE}">',
        "<defs>",
        '<linearGradient id="sea" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#3fa9d6"/><stop offset="1" stop-color="#0d3a66"/>'
        "</linearGradient>",
        '<linearGradient id="skin" x1="0" y1="0" x2="1" y2="0.3">'
        '<stop offset="0" stop-color="#ffaac2"/><stop offset="0.6" stop-color="#ff86a8"/>'
        '<stop offset="1" stop-color="#e07694"/></linearGradient>',
        '<linearGradient id="arm" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#ff86a8"/><stop offset="1" stop-color="#e07694"/>'
        "</linearGradient>",
        "</defs>",
        '<rect x="4" y="4" width="248" height="248" rx="56" fill="url(#sea)" '
        'stroke="#0a2744" stroke-width="6"/>',
    ]
    for cx, cy, r in [(40, 200, 9), (58, 168, 5), (212, 60, 8), (200, 34, 4.5), (222, 150, 6)]:
        parts.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#ffffff" fill-opacity="0.35" '
                     'stroke="#ffffff" stroke-opacity="0.7" stroke-width="2"/>')
    fills = {"arm": "url(#arm)", "fin": "url(#skin)", "mantle": "url(#skin)"}
    for d, kind in squid_shapes():
        parts.append(f'<path d="{d}" fill="{fills[kind]}" stroke="{INK}" stroke-width="5" '
                     'stroke-linejoin="round" stroke-linecap="round"/>')
    # Eyes low on the mantle, as on the body sprites, and a shine on its crown.
    for ex in (108, 148):
        parts += [
            f'<circle cx="{ex}" cy="128" r="17" fill="#ffffff" stroke="#1a2238" '
            'stroke-width="4"/>',
            f'<circle cx="{ex}" cy="130" r="10" fill="#2d1b4e"/>',
            f'<circle cx="{ex}" cy="130" r="6" fill="#141414"/>',
            f'<circle cx="{ex - 4}" cy="125" r="3.6" fill="#ffffff"/>',
        ]
    parts.append('<path d="M102 92 C104 74 112 58 122 46" fill="none" stroke="#ffffff" '
                 'stroke-width="8" stroke-opacity="0.5" stroke-linecap="round"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def small_icon():
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
             f'viewBox="0 0 {SIZE} {SIZE}">']
    # Eyes cut out of the silhouette, so it still reads as a face at 24 px.
    parts.append('<defs><mask id="eyes"><rect width="256" height="256" fill="#ffffff"/>')
    for ex in (108, 148):
        parts.append(f'<circle cx="{ex}" cy="128" r="14" fill="#000000"/>')
    parts.append('</mask></defs><g mask="url(#eyes)">')
    for d, _ in squid_shapes():
        parts.append(f'<path d="{d}" fill="#ffffff"/>')
    parts.append("</g>")
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / "icon.svg").write_text(icon())
    (OUT / "icon_s.svg").write_text(small_icon())


if __name__ == "__main__":
    main()
