"""The big swimmers: sharks, dolphin, orca and the whale. Each takes the frame phase ph
(radians) and returns one Drawing facing left."""
import math

from . import geom
from .draw import Drawing, lighten, blush, eye
from .kit import Kit, fin


def _teeth(d, k, a, b, n, size, down=True):
    for i in range(n):
        x, y = geom.lerp_pt(a, b, (i + 0.5) / n)
        h = size if down else -size
        d.poly(
            [(x - size * 0.55, y), (x, y + h), (x + size * 0.55, y)],
            fill="#ffffff",
            stroke=k.ink,
            stroke_width=k.sw * 0.35,
        )


def _shark(ph, L, H, back, belly, dorsal, jaw, teeth, eye_r, jagged=0.0, lift=-0.07, blunt=0.9):
    k = Kit(L, H, back, belly, back, peak=0.36, blunt=blunt, taper=1.35, tail=0.1, lift=lift, asym=0.06)
    d = k.d
    k.tail("shark", H * 0.95, H * 0.75)
    k.top_fin(0.34, 0.52, dorsal, 0.45, bulge=(0.2, -0.2))
    k.top_fin(0.8, 0.86, dorsal * 0.25, 0.5)
    k.bottom_fin(0.78, 0.84, dorsal * 0.2, 0.5)
    k.bottom_fin(0.56, 0.66, dorsal * 0.3, 0.6)
    k.body(0.5, colour=k.d.linear([(0, lighten(back, 0.15)), (1, back)]), outline=False)
    if jagged:
        line = lambda u: 0.56 + jagged * (1 if int(u * 26) % 2 else -1) * min(u * 8, 1)
    else:
        line = lambda u: 0.58 - 0.06 * math.sin(u * math.pi)
    k.patch(k.b.region(0.0, 1.0, line, 1.0, 0, 0, n=26 if jagged else 8), belly)
    k.outline()
    for i in range(4):
        k.gill(0.2 + i * 0.025, 0.4, 0.62, H * 0.05, 0.45)
    # the grin, with teeth when it has any
    m0, m1 = k.b.at(0.03, 0.68), k.b.at(jaw, 0.66)
    mid = k.b.at(jaw * 0.55, 0.8)
    if teeth:
        d.blob(
            [m0, mid, m1, k.b.at(jaw * 0.5, 0.7)], corners=(0, 2), fill="#7a2a38", stroke=k.ink, stroke_width=k.sw * 0.8
        )
        _teeth(d, k, m0, k.b.at(jaw * 0.9, 0.67), teeth, H * 0.07)
    else:
        d.curve([m0, mid, m1], stroke=k.ink, stroke_width=k.sw * 0.8)
    if eye_r:
        k.eye(0.12, 0.42, eye_r)
    k.pectoral(0.3, 0.7, H * 0.55, H * 0.3, 0.75 + 0.15 * math.sin(ph))
    k.shine(0.12, 0.55, 0.12, H * 0.06, 0.35)
    return k


def shark(ph):
    k = _shark(ph, 252, 72, "#6d8fb3", "#f2f6f9", 44, 0.22, 7, 10)
    return k.swim(ph, 10, pivot=0.6)


def great_white(ph):
    k = _shark(ph, 340, 108, "#76828f", "#f5f7f8", 62, 0.28, 10, 13, jagged=0.05, lift=-0.05, blunt=0.8)
    return k.swim(ph, 12, pivot=0.6)


def hammerhead(ph):
    k = _shark(ph, 270, 70, "#8d977f", "#f2f1e6", 46, 0.2, 0, None, blunt=0.6, lift=0.0)
    # the hammer: a wide head blade behind the snout, with an eye at each end
    hammer = Drawing()
    x, y = k.b.at(0.05, 0.45)
    blade = [
        (x - 10, y - 56),
        (x + 16, y - 58),
        (x + 26, y - 12),
        (x + 26, y + 12),
        (x + 16, y + 54),
        (x - 10, y + 52),
        (x - 14, y),
    ]
    hammer.blob(
        blade,
        tension=0.8,
        fill=hammer.linear([(0, "#a3ac96"), (1, "#7c866f")], 0, 0, 1, 0),
        stroke=k.ink,
        stroke_width=k.sw,
    )
    hammer.extend(k.d)
    k.d = hammer
    eye(k.d, x, y - 44, 11, look=(-0.4, 0), sw=k.sw * 0.75)
    eye(k.d, x, y + 40, 11, look=(-0.4, 0), sw=k.sw * 0.75)
    k.d.curve([(x - 6, y - 26), (x - 8, y - 8)], stroke="#ffffff", stroke_width=4, stroke_opacity=0.45)
    return k.swim(ph, 10, pivot=0.6)


def dolphin(ph):
    k = Kit(196, 58, "#6d9fd0", "#e0ecf7", "#5f92c4", peak=0.33, blunt=0.45, taper=1.3, tail=0.1, asym=0.08)
    d = k.d
    k.tail("flukes", 40, 34, 0.55)
    k.top_fin(0.4, 0.58, 34, 0.75, bulge=(0.2, -0.3))
    x, y = k.b.at(0.02, 0.62)
    d.blob(
        [(x + 8, y - 8), (x - 14, y - 6), (x - 24, y), (x - 14, y + 6), (x + 10, y + 8)],
        corners=(0, 4),
        fill=d.linear([(0, "#6d9fd0"), (0.5, "#8fb8e0"), (0.6, "#e0ecf7")]),
        stroke=k.ink,
        stroke_width=k.sw,
    )
    k.body(0.62)
    d.curve([(x - 22, y + 1), (x - 6, y + 4), (x + 14, y + 1), (x + 24, y - 4)], stroke=k.ink, stroke_width=k.sw * 0.8)
    k.eye(0.15, 0.48, 8.5)
    blush(d, *k.b.at(0.18, 0.7), 6)
    k.pectoral(0.28, 0.75, 30, 14, 0.8 + 0.2 * math.sin(ph))
    d.circle(*k.b.at(0.2, 0.08), 2.5, fill=k.ink)  # the blowhole
    k.shine(0.12, 0.5, 0.16, 5)
    return k.swim(ph, 8, pivot=0.6)


def orca(ph):
    k = Kit(320, 100, "#1f2433", "#f7f9fb", "#1f2433", peak=0.34, blunt=0.5, taper=1.3, tail=0.09, asym=0.05)
    d = k.d
    k.ink = "#0b0e17"
    k.tail("flukes", 64, 54, 0.55)
    a, c = k.b.at(0.42, 0.15), k.b.at(0.58, 0.15)
    k.shape(fin(a, c, (k.b.x(0.47), k.b.top(0.5)[1] - 78), 0.05, -0.12), "#262b3c")
    k.body(0.5, colour=d.linear([(0, "#3a4157"), (1, "#1f2433")]), outline=False)
    k.patch(k.b.region(0.02, 0.62, lambda u: 0.66 - 0.08 * math.sin(u / 0.62 * math.pi), 1.0), "#f7f9fb")
    flank = [k.b.at(0.5, 0.78), k.b.at(0.62, 0.5), k.b.at(0.72, 0.42), k.b.at(0.78, 0.55), k.b.at(0.7, 0.85)]
    d.blob(flank, fill="#f7f9fb")
    d.blob(
        [k.b.at(0.5, 0.1), k.b.at(0.6, 0.06), k.b.at(0.66, 0.14), k.b.at(0.55, 0.2)], fill="#9aa3b5", fill_opacity=0.6
    )
    k.outline()
    ex, ey = k.b.at(0.19, 0.37)
    d.ellipse(ex + 8, ey - 2, 20, 11, -0.15, fill="#f7f9fb")
    eye(d, ex + 2, ey, 10, sw=k.sw * 0.7)
    m0, m1 = k.b.at(0.0, 0.6), k.b.at(0.13, 0.6)
    d.curve([m0, k.b.at(0.07, 0.66), m1], stroke=k.ink, stroke_width=k.sw * 0.8)
    blush(d, *k.b.at(0.16, 0.72), 7)
    k.pectoral(0.26, 0.8, 46, 26, 0.9 + 0.2 * math.sin(ph), "#2b3143")
    k.shine(0.1, 0.45, 0.12, 6, 0.3)
    return k.swim(ph, 12, pivot=0.6)


def whale(ph):
    k = Kit(498, 168, "#3f6fb8", "#dbe8f6", "#3a66aa", peak=0.3, blunt=0.42, taper=1.15, tail=0.08, asym=0.04)
    d = k.d
    k.tail("flukes", 86, 76, 0.55)
    k.top_fin(0.72, 0.8, 20, 0.6)
    k.body(0.6, colour=d.linear([(0, "#5284cc"), (1, "#3868ad")]), outline=False)
    k.patch(k.b.region(0.0, 0.78, lambda u: 0.64 + 0.38 * max(0.0, (u - 0.4) / 0.38) ** 1.5, 1.0), "#dbe8f6")
    for i in range(5):
        s = 0.72 + i * 0.055
        pts = [k.b.at(0.04 + i * 0.01, s), k.b.at(0.2, s + 0.01), k.b.at(0.42 - i * 0.03, s + 0.01)]
        d.curve(pts, stroke="#9fbbe0", stroke_width=4)
    k.outline()
    d.curve(
        [k.b.at(0.005, 0.6), k.b.at(0.12, 0.66), k.b.at(0.25, 0.64), k.b.at(0.3, 0.57)], stroke=k.ink, stroke_width=k.sw
    )
    k.eye(0.3, 0.5, 15)
    blush(d, *k.b.at(0.27, 0.72), 12)
    for u, s, r in ((0.04, 0.3, 4), (0.07, 0.22, 3), (0.1, 0.3, 3.5), (0.06, 0.38, 2.5)):
        d.circle(*k.b.at(u, s), r, fill="#cfe0f3", stroke="#2b4f87", stroke_width=1.5)
    k.pectoral(0.35, 0.8, 100, 32, 0.75 + 0.15 * math.sin(ph))
    d.circle(*k.b.at(0.22, 0.05), 4, fill=k.ink)  # the blowhole
    k.shine(0.1, 0.45, 0.12, 10, 0.35)
    return k.swim(ph, 16, pivot=0.62)
