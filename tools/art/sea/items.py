"""Things to eat and pick up (coins, the Halloween toffee coins, DNA capsules, sea
cucumbers, gems), the rock gate that closes a passage, the small map badges and the daze
mark over a stunned fish."""
import math
import random

from . import geom
from .draw import Drawing, ink, lighten, darken, sparkle, INK
from .kit import tube

GATE_SIZE = 300


def coin():
    d = Drawing()
    k = "#8a5a00"
    d.circle(0, 0, 23, fill=d.linear([(0, "#ffe680"), (1, "#f2a900")], 0, 0, 1, 1), stroke=k, stroke_width=3)
    d.circle(0, 0, 17, fill=d.linear([(0, "#f5b800"), (1, "#ffe066")], 0, 0, 1, 1), stroke="#c98a00", stroke_width=2)
    # a little fish stamped in the middle
    d.blob(
        [(-10, 0), (-3, -6), (5, -3), (8, 0), (5, 3), (-3, 6)],
        corners=(0,),
        fill="#ffd23f",
        stroke="#a86f00",
        stroke_width=2,
    )
    d.poly([(6, 0), (12, -5), (12, 5)], fill="#ffd23f", stroke="#a86f00", stroke_width=2)
    d.circle(-5, -1, 1.4, fill="#a86f00")
    d.curve([(-15, -8), (-10, -15), (-2, -18)], stroke="#ffffff", stroke_width=3, stroke_opacity=0.7)
    return d


def _umbrella(d, colour, width):
    canopy = [(-12, 2), (-11, -6), (-4, -12), (4, -12), (11, -6), (12, 2)]
    d.curve(canopy, stroke=colour, stroke_width=width)
    d.curve([(-12, 2), (-8, -1), (-4, 2), (0, -1), (4, 2), (8, -1), (12, 2)], stroke=colour, stroke_width=width)
    d.curve([(0, 0), (0, 10), (-1, 13), (-4, 13), (-5, 11)], stroke=colour, stroke_width=width)


def dalgona(shape):
    """A honeycomb toffee coin with a shape pressed into it."""
    d = Drawing()
    rnd = random.Random(11 + shape)
    edge = [
        (math.cos(a) * r, math.sin(a) * r)
        for a, r in ((2 * math.pi * i / 16, 25 + rnd.uniform(-1.2, 1.2)) for i in range(16))
    ]
    d.blob(edge, fill=d.radial([(0, "#f7c66a"), (0.7, "#e09a3a"), (1, "#b8681e")]), stroke="#6e3a0c", stroke_width=3)
    for _ in range(14):
        a, r = rnd.uniform(0, 2 * math.pi), rnd.uniform(4, 21)
        d.circle(math.cos(a) * r, math.sin(a) * r, rnd.uniform(0.8, 1.8), fill="#a8601c", fill_opacity=0.7)
    groove, lip = "#9a5414", "#ffe3a3"
    for colour, width, dy in ((lip, 2.0, 1.2), (groove, 2.6, 0)):
        if shape == 0:
            d.circle(0, dy, 10, stroke=colour, stroke_width=width)
        elif shape == 1:
            d.poly([(x, y + dy) for x, y in geom.star_points(0, 1, 13, 5.5, 5)], stroke=colour, stroke_width=width)
        elif shape == 2:
            d.poly([(0, -11 + dy), (12, 9 + dy), (-12, 9 + dy)], stroke=colour, stroke_width=width)
        else:
            umbrella = Drawing()
            _umbrella(umbrella, colour, width)
            d.extend(umbrella.mapped(lambda p: (p[0], p[1] + dy)))
    d.curve([(-17, -10), (-10, -18), (-1, -20)], stroke="#fff2cc", stroke_width=2.5, stroke_opacity=0.7)
    return d


def gene():
    """A DNA capsule: a glass pill with a glowing double helix inside, lying at a slant."""
    d = Drawing()
    w, r = 24, 13
    pill = [(-w, -r), (w, -r), (w + r, 0), (w, r), (-w, r), (-w - r, 0)]
    d.blob(
        pill,
        corners=(),
        tension=0.85,
        fill=d.linear([(0, "#d9fbff"), (1, "#7fe3f0")], 0, 0, 0, 1),
        fill_opacity=0.9,
        stroke="#1f6f8c",
        stroke_width=3,
    )
    d.path(
        [
            ("M", [(0, -r)]),
            ("L", [(-w, -r)]),
            ("C", [(-w - r * 1.3, -r), (-w - r * 1.3, r), (-w, r)]),
            ("L", [(0, r)]),
            ("Z", []),
        ],
        fill=d.linear([(0, "#6fe0a0"), (1, "#28b070")]),
        stroke="#1f6f4c",
        stroke_width=3,
    )
    for phase, colour in ((0, "#ff5c9a"), (math.pi, "#4d7cff")):
        pts = [(-w + 4 + i * (2 * w - 8) / 8, 6 * math.sin(i * math.pi / 4 + phase)) for i in range(9)]
        d.curve(pts, stroke=colour, stroke_width=2.6)
    for i in range(1, 8, 2):
        x = -w + 4 + i * (2 * w - 8) / 8
        y = 6 * math.sin(i * math.pi / 4)
        d.line([(x, y), (x, -y)], stroke="#ffffff", stroke_width=1.6)
    d.curve([(-w + 2, -r + 4), (0, -r + 3), (w - 2, -r + 4)], stroke="#ffffff", stroke_width=2.5, stroke_opacity=0.8)
    return d.mapped(lambda p: geom.rotate(p, -0.5))


def cucumber():
    d = Drawing()
    c = "#c8743a"
    k = ink(c)
    spine = [(-36 + i * 12, 3 * math.sin(i * 0.9)) for i in range(7)]
    for i in range(7):
        a = math.pi + (i - 3) * 0.35
        base = (-38, 2)
        d.curve(
            [
                base,
                (base[0] + math.cos(a) * 6, base[1] + math.sin(a) * 6 - 1),
                (base[0] + math.cos(a) * 11, base[1] + math.sin(a) * 11),
            ],
            stroke="#ffd9a8",
            stroke_width=2.4,
        )
    d.path(
        tube(spine, 24, 20, w_mid=28),
        fill=d.linear([(0, "#e79a5a"), (0.6, c), (1, "#f2c48f")]),
        stroke=k,
        stroke_width=3,
    )
    for i, (x, y) in enumerate(spine[:-1]):
        for dy in (-8, 2):
            px, py = x + 6 + (3 if dy < 0 else 0), y + dy + (i % 2)
            d.circle(px, py, 2.8, fill="#ffd9a8", stroke=k, stroke_width=1.4)
    d.curve([(-26, -8), (-6, -11), (14, -9)], stroke="#ffffff", stroke_width=3, stroke_opacity=0.5)
    return d


def gem():
    d = Drawing()
    k = "#1d4f8c"
    top, mid, bottom = -16, -6, 20
    outer = [(-14, top), (14, top), (22, mid), (0, bottom), (-22, mid)]
    d.poly(outer, fill="#5ad1ff", stroke=k, stroke_width=3)
    d.poly([(-14, top), (-6, mid), (-22, mid)], fill="#a8ecff")
    d.poly([(-6, mid), (6, mid), (0, bottom)], fill="#3fb8f0")
    d.poly([(6, mid), (22, mid), (0, bottom)], fill="#2a93d9")
    d.poly([(-14, top), (14, top), (6, mid), (-6, mid)], fill="#c7f4ff")
    d.poly([(14, top), (22, mid), (6, mid)], fill="#7fdcff")
    d.poly(outer, stroke=k, stroke_width=3)
    d.line([(-22, mid), (22, mid)], stroke=k, stroke_width=1.5, stroke_opacity=0.6)
    sparkle(d, 14, -18, 6, "#ffffff")
    return d


def _boulder(d, rnd, cx, cy, rx, ry, colour):
    pts = [
        (cx + math.cos(a) * rx * rnd.uniform(0.88, 1.05), cy + math.sin(a) * ry * rnd.uniform(0.88, 1.05))
        for a in (2 * math.pi * i / 9 + 0.2 for i in range(9))
    ]
    d.blob(
        pts, fill=d.linear([(0, lighten(colour, 0.18)), (1, darken(colour, 0.15))]), stroke=ink(colour), stroke_width=5
    )
    d.curve(
        [(cx - rx * 0.55, cy - ry * 0.35), (cx - rx * 0.2, cy - ry * 0.7), (cx + rx * 0.25, cy - ry * 0.72)],
        stroke="#ffffff",
        stroke_width=6,
        stroke_opacity=0.25,
    )


def _barnacles(d, rnd, n, x0, x1, y0, y1):
    for _ in range(n):
        x, y, r = rnd.uniform(x0, x1), rnd.uniform(y0, y1), rnd.uniform(3, 6)
        d.circle(x, y, r, fill="#e9e2cf", stroke="#6b6450", stroke_width=2)
        d.circle(x, y, r * 0.35, fill="#6b6450")


def _coral_tuft(d, x, y, colour, scale=1.0):
    for a, ln in ((-1.9, 34), (-1.45, 42), (-1.0, 32)):
        pts = [
            (x, y),
            (x + math.cos(a) * ln * 0.5 * scale, y + math.sin(a) * ln * 0.5 * scale),
            (x + math.cos(a + 0.2) * ln * scale, y + math.sin(a + 0.2) * ln * scale),
        ]
        d.path(tube(pts, 12 * scale, 8 * scale), fill=colour, stroke=ink(colour), stroke_width=3.5)


def gate():
    """A wall of boulders grown over with coral, filling a 300 px square."""
    d = Drawing()
    rnd = random.Random(300)
    stone = "#6f7f96"
    _coral_tuft(d, 70, 50, "#ff7aa8")
    _coral_tuft(d, 220, 46, "#ffa24d", 0.9)
    _coral_tuft(d, 268, 150, "#b07cff", 0.7)
    rocks = [
        (150, 222, 138, 72),
        (78, 140, 70, 62),
        (218, 132, 76, 66),
        (150, 70, 80, 54),
        (40, 240, 40, 50),
        (262, 236, 36, 52),
    ]
    for cx, cy, rx, ry in rocks:
        _boulder(d, rnd, cx, cy, rx, ry, stone if rx > 60 else "#7d8ca2")
    _barnacles(d, rnd, 6, 30, 270, 190, 270)
    for x, y, r in ((34, 118, 9), (262, 170, 8), (120, 262, 12), (206, 214, 10)):
        d.ellipse(x, y, r, r * 0.6, fill="#ff8fb3", fill_opacity=0.55)
    for x in (36, 112, 196, 270):
        d.curve([(x, 296), (x - 8, 272), (x + 4, 250), (x - 4, 232)], stroke="#2f9e62", stroke_width=7)
    return d


def gate_broken():
    """The same gate fallen into rubble along the bottom of its square."""
    d = Drawing()
    rnd = random.Random(301)
    stone = "#6f7f96"
    rocks = [
        (60, 262, 54, 34),
        (150, 268, 70, 28),
        (240, 260, 54, 36),
        (104, 232, 34, 24),
        (196, 236, 30, 22),
        (150, 214, 24, 18),
        (28, 282, 22, 14),
        (276, 284, 20, 12),
    ]
    for cx, cy, rx, ry in rocks:
        _boulder(d, rnd, cx, cy, rx, ry, stone if rx > 40 else "#7d8ca2")
    for x0, y0 in ((60, 250), (150, 258), (240, 248)):
        d.line(
            [(x0 - 12, y0 - 10), (x0 - 2, y0), (x0 - 8, y0 + 10), (x0 + 4, y0 + 18)], stroke="#2c3645", stroke_width=3
        )
    _coral_tuft(d, 212, 226, "#ff7aa8", 0.6)
    _barnacles(d, rnd, 4, 40, 260, 250, 280)
    for x, y in ((90, 196), (214, 200), (40, 226)):
        d.circle(x, y, 5, fill="#cfe6ff", fill_opacity=0.5, stroke="#ffffff", stroke_width=1.5)
    return d


def _badge(ring, inner):
    d = Drawing()
    d.circle(0, 0, 18, fill=ring, stroke=INK, stroke_width=3)
    d.circle(0, 0, 13.5, fill=inner, stroke=darken(ring, 0.3), stroke_width=1.5)
    return d


def mark_gate():
    d = _badge("#7d8ca2", "#3d4a5e")
    d.curve([(-5, -2), (-5, -8), (0, -11), (5, -8), (5, -2)], stroke="#ffffff", stroke_width=3)
    d.poly([(-8, -2), (8, -2), (8, 9), (-8, 9)], fill="#ffd23f", stroke=INK, stroke_width=2)
    d.circle(0, 2.5, 2, fill=INK)
    d.line([(0, 3), (0, 6)], stroke=INK, stroke_width=2)
    return d


# Stroke digits in a unit box (x right, y down), for the level on a gate's padlock: the
# game's SVG renderer draws no text. Each digit is a list of ("line" | "curve", points)
# and ("ring", cx, cy, rx, ry) strokes.
DIGITS = {
    "0": [("ring", 0.5, 0.5, 0.5, 0.5)],
    "1": [("line", [(0.2, 0.22), (0.6, 0.0), (0.6, 1.0)])],
    "2": [("curve", [(0.02, 0.24), (0.5, 0.0), (0.98, 0.26), (0.6, 0.62), (0.0, 1.0)]),
          ("line", [(0.0, 1.0), (1.0, 1.0)])],
    "3": [("curve", [(0.05, 0.12), (0.5, 0.0), (0.95, 0.24), (0.45, 0.47)]),
          ("curve", [(0.45, 0.47), (1.0, 0.72), (0.5, 1.0), (0.0, 0.88)])],
    "4": [("line", [(0.75, 1.0), (0.75, 0.0), (0.0, 0.68), (1.0, 0.68)])],
    "5": [("line", [(0.95, 0.0), (0.1, 0.0), (0.05, 0.45)]),
          ("curve", [(0.05, 0.45), (0.55, 0.37), (1.0, 0.68), (0.55, 1.0), (0.0, 0.9)])],
    "6": [("curve", [(0.9, 0.04), (0.4, 0.1), (0.05, 0.62), (0.5, 1.0), (0.95, 0.72), (0.5, 0.45),
                     (0.05, 0.62)])],
    "7": [("line", [(0.0, 0.0), (1.0, 0.0), (0.35, 1.0)])],
    "8": [("ring", 0.5, 0.25, 0.4, 0.25), ("ring", 0.5, 0.73, 0.5, 0.27)],
    "9": [("ring", 0.5, 0.3, 0.45, 0.3),
          ("curve", [(0.95, 0.3), (0.9, 0.7), (0.45, 1.0), (0.05, 0.92)])],
}


def _digits(d, text, cx, cy, h, **style):
    """`text` in stroke digits `h` tall, centred on (cx, cy)."""
    w, gap = h * 0.58, h * 0.22
    x = cx - (len(text) * w + (len(text) - 1) * gap) / 2
    for ch in text:
        def at(px, py, x=x):
            return (x + px * w, cy - h / 2 + py * h)
        for stroke in DIGITS[ch]:
            if stroke[0] == "ring":
                _, rx_c, ry_c, rx, ry = stroke
                d.ellipse(*at(rx_c, ry_c), rx * w, ry * h, fill="none", **style)
            else:
                getattr(d, stroke[0])([at(px, py) for px, py in stroke[1]], **style)
        x += w + gap


def mark_gate_level(level):
    """The padlock of a gate that opens at `level`, the level written on its body, large
    enough to read from across the basin."""
    d = Drawing()
    shackle = [(-13, -4), (-13, -16), (0, -27), (13, -16), (13, -4)]
    d.curve(shackle, stroke=INK, stroke_width=11)
    d.curve(shackle, stroke="#c5cfdc", stroke_width=6)
    d.poly([(-22, -6), (22, -6), (22, 26), (-22, 26)], fill="#ffd23f", stroke=INK, stroke_width=3.5)
    d.line([(-18, -2), (18, -2)], stroke="#fff1b0", stroke_width=3)
    _digits(d, str(level), 0, 11, 22, stroke=INK, stroke_width=5)
    return d


# Gates may open at any level up to the last.
GATE_LEVELS = range(2, 11)


def mark_special():
    d = _badge("#ffcc33", "#ff8a1f")
    d.poly(geom.star_points(0, 0.8, 10, 4.2, 5), fill="#ffffff", stroke="#8a5a00", stroke_width=2)
    return d


def mark_stun():
    """A daze over an inked fish: a swirl with three stars circling it on a tilted ring."""
    d = Drawing()
    ox, oy, rx, ry = 0, 8, 21, 7
    d.ellipse(ox, oy, rx, ry, stroke=INK, stroke_width=4, stroke_opacity=0.35)
    d.ellipse(ox, oy, rx, ry, stroke="#ffffff", stroke_width=2, stroke_opacity=0.8)
    # stars on the ring, smaller towards the back (the far half is the upper one)
    stars = [(a, 5 + 2.4 * math.sin(a)) for a in (math.pi * 0.55, math.pi * 1.25, math.pi * 1.85)]
    front = []
    for a, r in stars:
        x, y = ox + rx * math.cos(a), oy + ry * math.sin(a)
        (front if math.sin(a) > 0 else []).append((x, y, r))
        if math.sin(a) <= 0:
            _stun_star(d, x, y, r)
    turns = 2.6 * math.pi
    spiral = [
        (math.cos(t + 0.6) * (1.5 + 9.5 * t / turns), -5 + 0.8 * math.sin(t + 0.6) * (1.5 + 9.5 * t / turns))
        for t in (turns * i / 20 for i in range(21))
    ]
    d.curve(spiral, stroke=INK, stroke_width=4.6)
    d.curve(spiral, stroke="#b8ecff", stroke_width=2.4)
    for x, y, r in front:
        _stun_star(d, x, y, r)
    return d


def _stun_star(d, x, y, r):
    d.poly(geom.star_points(x, y, r, r * 0.5, 5), fill="#ffe34d", stroke="#9a6400", stroke_width=1.2)
    d.circle(x - r * 0.2, y - r * 0.25, r * 0.18, fill="#ffffff", fill_opacity=0.8)


def eatables():
    """(name, drawing, fixed canvas size or None)."""
    out = [("coin", coin(), None)]
    out += [(f"dalgona_{i}", dalgona(i), None) for i in range(4)]
    out += [
        ("gene", gene(), None),
        ("cucumber", cucumber(), None),
        ("gem", gem(), None),
        ("gate", gate(), GATE_SIZE),
        ("gate_broken", gate_broken(), GATE_SIZE),
    ]
    return out


def marks():
    out = [("mark_gate", mark_gate()), ("mark_special", mark_special()), ("mark_stun", mark_stun())]
    return out + [(f"mark_gate_{level}", mark_gate_level(level)) for level in GATE_LEVELS]
