"""The sea floor: a sandy strip that tiles left to right, rocks, weeds and corals, and
the background bubble."""
import math
import random

from . import geom
from .draw import Drawing, ink, lighten, darken
from .kit import leaf, tube

FLOOR_W, FLOOR_H = 400, 120


def _rnd(n):
    return random.Random(1000 + n)


def floor():
    """Sand whose top edge and marks repeat exactly every 400 px, so tiles meet unseen."""
    d = Drawing()

    def top(x):
        t = 2 * math.pi * x / FLOOR_W
        return 26 + 6 * math.sin(t) + 4 * math.sin(3 * t + 1.0) + 2 * math.sin(5 * t + 2.0)

    edge = [(x, top(x)) for x in range(0, FLOOR_W + 1, 10)]
    d.path(
        geom.polygon(edge + [(FLOOR_W, FLOOR_H), (0, FLOOR_H)]),
        fill=d.linear([(0, "#f2dc9b"), (0.45, "#dfc07a"), (1, "#c9a25e")]),
    )
    d.line(edge, stroke="#8d7040", stroke_width=4)
    rnd = _rnd(0)
    marks = []
    for _ in range(7):
        x, y = rnd.uniform(0, FLOOR_W), rnd.uniform(52, 100)
        marks.append(("ripple", x, y, rnd.uniform(18, 30)))
    for _ in range(9):
        marks.append(("pebble", rnd.uniform(0, FLOOR_W), rnd.uniform(48, 110), rnd.uniform(3, 7)))
    marks.append(("shell", 120.0, 70.0, 9.0))
    marks.append(("shell", 330.0, 92.0, 7.0))
    for kind, x, y, s in marks:
        for shift in (-FLOOR_W, 0, FLOOR_W):  # drawn again one tile over where it crosses an edge
            xx = x + shift
            if xx + s * 1.5 < 0 or xx - s * 1.5 > FLOOR_W:
                continue
            if kind == "ripple":
                d.curve([(xx - s, y), (xx, y - 4), (xx + s, y)], stroke="#c2a062", stroke_width=3, stroke_opacity=0.8)
            elif kind == "pebble":
                d.ellipse(xx, y, s * 1.3, s, fill="#b8955a", stroke="#8d7040", stroke_width=1.5)
            else:
                d.path(
                    geom.smooth(
                        [(xx - s, y + s * 0.5), (xx, y - s), (xx + s, y + s * 0.5), (xx, y + s * 0.8)],
                        True,
                        corners=(0, 2),
                    ),
                    fill="#ffd6e0",
                    stroke="#b0607a",
                    stroke_width=2,
                )
                for dx in (-0.4, 0, 0.4):
                    d.line(
                        [(xx + dx * s, y + s * 0.6), (xx + dx * s * 0.3, y - s * 0.6)],
                        stroke="#b0607a",
                        stroke_width=1.2,
                    )
    return d


def bubble():
    d = Drawing()
    d.circle(
        0,
        0,
        13,
        fill=d.radial([(0, "#e8f8ff", 0.1), (0.8, "#bfe9ff", 0.35), (1, "#ffffff", 0.7)]),
        stroke="#eaf9ff",
        stroke_width=2.5,
    )
    d.ellipse(-4.5, -5, 3.5, 2.5, fill="#ffffff", fill_opacity=0.9)
    d.circle(5, 5, 1.5, fill="#ffffff", fill_opacity=0.6)
    return d


ROCKS = [(52, 32, "#7d8ca2"), (86, 56, "#6f7f96"), (128, 82, "#66758c")]


def rock(n):
    rx, ry, colour = ROCKS[n]
    rnd = _rnd(10 + n)
    d = Drawing()
    k = ink(colour)
    pts = [(-rx, ry * 0.5), (-rx * 0.9, -ry * 0.1)]
    for i in range(5):
        a = math.pi * (1.15 + 0.7 * i / 4)
        pts.append((rx * 0.9 * math.cos(a) * rnd.uniform(0.9, 1.05), ry * math.sin(a) * rnd.uniform(0.85, 1.0)))
    pts += [(rx * 0.9, -ry * 0.1), (rx, ry * 0.5)]
    d.blob(
        pts,
        corners=(0, len(pts) - 1),
        tension=0.9,
        fill=d.linear([(0, lighten(colour, 0.2)), (1, darken(colour, 0.15))]),
        stroke=k,
        stroke_width=4,
    )
    if n:
        # smaller stones heaped against the big one
        for i in range(n):
            sx = rx * (0.62 - 1.3 * i)
            sr = rx * (0.36 - 0.08 * i)
            pts = [
                (sx - sr, ry * 0.5),
                (sx - sr * 0.95, ry * 0.5 - sr * 0.55),
                (sx - sr * 0.4, ry * 0.5 - sr * 1.0),
                (sx + sr * 0.35, ry * 0.5 - sr * 0.95),
                (sx + sr, ry * 0.5 - sr * 0.45),
                (sx + sr * 1.02, ry * 0.5),
            ]
            d.blob(
                pts, corners=(0, 5), fill=d.linear([(0, lighten(colour, 0.3)), (1, colour)]), stroke=k, stroke_width=3.5
            )
            d.curve(
                [(sx - sr * 0.5, ry * 0.5 - sr * 0.55), (sx - sr * 0.1, ry * 0.5 - sr * 0.78)],
                stroke="#ffffff",
                stroke_width=3,
                stroke_opacity=0.35,
            )
    d.curve(
        [(-rx * 0.6, -ry * 0.25), (-rx * 0.3, -ry * 0.65), (rx * 0.05, -ry * 0.72)],
        stroke="#ffffff",
        stroke_width=max(4, rx * 0.07),
        stroke_opacity=0.3,
    )
    d.path(
        geom.polygon([(-rx, ry * 0.5), (rx, ry * 0.5), (rx * 0.9, ry * 0.58), (-rx * 0.9, ry * 0.58)]),
        fill=darken(colour, 0.35),
        fill_opacity=0.5,
    )
    for i in range(n + 2):
        x = rnd.uniform(-rx * 0.6, rx * 0.6)
        y = rnd.uniform(-ry * 0.3, ry * 0.3)
        d.ellipse(x, y, rx * 0.12, ry * 0.08, fill="#6fbf6a", fill_opacity=0.6)
    return d


def weed(n):
    d = Drawing()
    if n == 0:
        # a tall kelp ribbon with leaves
        stem = [(4 * math.sin(i * 0.9), 110 - i * 22) for i in range(11)]
        d.path(tube(stem, 8, 4), fill="#3a9a5b", stroke="#1f5a36", stroke_width=3)
        for i in range(1, 10):
            x, y = stem[i]
            side = 1 if i % 2 else -1
            d.path(
                leaf((x, y), 30 - i, 11, side * 0.9 - math.pi / 2), fill="#4fbf70", stroke="#1f5a36", stroke_width=2.5
            )
    elif n == 1:
        # a clump of sea grass blades
        for i, (a, ln, c) in enumerate(
            (
                (-2.0, 70, "#3aa866"),
                (-1.75, 100, "#48c27a"),
                (-1.5, 120, "#3aa866"),
                (-1.3, 95, "#5fd38c"),
                (-1.05, 75, "#48c27a"),
            )
        ):
            base = (-16 + i * 8, 60)
            pts = [
                base,
                (base[0] + math.cos(a) * ln * 0.5, base[1] + math.sin(a) * ln * 0.5),
                (base[0] + math.cos(a + 0.25 * (1 if i % 2 else -1)) * ln, base[1] + math.sin(a + 0.2) * ln),
            ]
            d.path(tube(pts, 10, 2), fill=c, stroke="#1f5a36", stroke_width=2.5)
    else:
        # a round bush of red weed
        rnd = _rnd(30)
        for i in range(9):
            a = -math.pi / 2 + (i - 4) * 0.22
            ln = rnd.uniform(50, 80)
            pts = [
                (0, 50),
                (math.cos(a) * ln * 0.5, 50 + math.sin(a) * ln * 0.5),
                (math.cos(a) * ln, 50 + math.sin(a) * ln),
            ]
            d.path(tube(pts, 6, 3), fill="#c2415a", stroke="#6b1c2c", stroke_width=2.5)
            x, y = pts[-1]
            d.circle(x, y, rnd.uniform(8, 12), fill="#e0607a", stroke="#6b1c2c", stroke_width=2.5)
            d.circle(x - 3, y - 3, 2.5, fill="#ffffff", fill_opacity=0.45)
    return d


def coral(n):
    d = Drawing()
    if n == 0:
        # a branching coral
        c = "#ff7a9c"
        k = ink(c)

        def branch(p, a, ln, w, depth):
            q = (p[0] + math.cos(a) * ln, p[1] + math.sin(a) * ln)
            mid = ((p[0] + q[0]) / 2 + math.sin(a) * 4, (p[1] + q[1]) / 2)
            d.path(tube([p, mid, q], w, w * 0.8), fill=c, stroke=k, stroke_width=3)
            if depth:
                branch(q, a - 0.45, ln * 0.72, w * 0.78, depth - 1)
                branch(q, a + 0.4, ln * 0.7, w * 0.78, depth - 1)

        branch((0, 70), -math.pi / 2, 46, 20, 3)
    elif n == 1:
        # a sea fan: a lattice on a short stem
        c = "#9b6af0"
        k = ink(c)
        d.path(tube([(0, 62), (0, 40), (2, 24)], 10, 7), fill=c, stroke=k, stroke_width=3)
        fan = [(math.cos(a) * 60, 22 + math.sin(a) * 58) for a in (math.pi * (1.0 + i / 10) for i in range(11))]
        d.blob(
            [(0, 30)] + fan, corners=(0,), tension=0.8, fill="#c4a3ff", fill_opacity=0.85, stroke=k, stroke_width=3.5
        )
        for i in range(1, 10):
            p = fan[i]
            d.line([(0, 28), geom.lerp_pt((0, 28), p, 0.95)], stroke=k, stroke_width=1.8, stroke_opacity=0.6)
        for r in (0.4, 0.7):
            arc = [geom.lerp_pt((0, 28), p, r) for p in fan[1:-1]]
            d.curve(arc, stroke=k, stroke_width=1.8, stroke_opacity=0.6)
    else:
        # a brain coral dome with its maze grooves
        c = "#ffb35c"
        k = ink(c)
        dome = [(-52, 30), (-48, -4), (-26, -30), (0, -36), (26, -30), (48, -4), (52, 30)]
        d.blob(dome, corners=(0, 6), fill=d.radial([(0, "#ffd59a"), (1, c)], 0.4, 0.3, 0.7), stroke=k, stroke_width=4)
        for i in range(4):
            y = -22 + i * 13
            half = 40 - abs(i - 1) * 6
            pts = [(-half + j * half / 3, y + (4 if j % 2 else -3)) for j in range(7)]
            d.curve(pts, stroke=darken(c, 0.2), stroke_width=3)
        d.curve([(-30, -14), (-18, -26), (0, -30)], stroke="#ffffff", stroke_width=5, stroke_opacity=0.4)
    return d


def tiles():
    """Sprites with a fixed canvas: (name, (width, height, drawing))."""
    return [("floor", (FLOOR_W, FLOOR_H, floor()))]


def props():
    out = [("bg_bubble", bubble())]
    out += [(f"rock_{n}", rock(n)) for n in range(3)]
    out += [(f"weed_{n}", weed(n)) for n in range(3)]
    out += [(f"coral_{n}", coral(n)) for n in range(3)]
    return out
