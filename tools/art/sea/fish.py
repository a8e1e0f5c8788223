"""Fish that swim like fish: a body with fins and a tail. Each design takes the frame
phase ph (radians) and returns one Drawing facing left."""
import math

from . import geom
from .draw import Drawing, lighten, sparkle, blush, eye
from .kit import Kit, fin, leaf


def sardine(ph):
    k = Kit(56, 21, "#3f74b5", "#e9f0f7", "#7ea6d6", peak=0.38, blunt=0.6, tail=0.2)
    k.tail("fork", 17, 11)
    k.top_fin(0.4, 0.58, 8)
    k.bottom_fin(0.62, 0.75, 5)
    k.body(0.5)
    for i in range(4):
        x, y = k.b.at(0.3 + i * 0.12, 0.42)
        k.d.circle(x, y, 1.8, fill="#24466f")
    k.gill(0.22)
    k.eye(0.14, 0.42, 5.5)
    k.mouth(0.02, 0.6, 4)
    k.pectoral(0.3, 0.68, 8, 5, 0.7 + 0.25 * math.sin(ph))
    k.shine(0.2, 0.6)
    return k.swim(ph, 4)


def clownfish(ph):
    k = Kit(52, 32, "#ff8a1f", "#ffb054", "#ff8a1f", peak=0.4, blunt=0.5, tail=0.3, asym=0.08)
    k.ink = "#2b1a12"
    k.tail("round", 16, 14)
    k.top_fin(0.3, 0.5, 8, 0.2, bulge=(0.45, 0.1))
    k.top_fin(0.5, 0.82, 9, 0.25, bulge=(0.4, 0.1))
    k.bottom_fin(0.6, 0.82, 7, 0.3, bulge=(-0.4, -0.1))
    k.body(0.7, outline=False)
    for u0, u1, bulge in ((0.2, 0.3, 3), (0.5, 0.62, 4), (0.9, 0.99, 1)):
        k.patch(k.b.region(u0, u1, 0.0, 1.0, bulge, bulge), "#ffffff", line=True)
    k.outline()
    k.eye(0.13, 0.4, 6.5)
    k.mouth(0.0, 0.62, 4.5)
    k.pectoral(0.34, 0.66, 9, 6, 0.6 + 0.3 * math.sin(ph))
    k.shine(0.32, 0.5, 0.16)
    blush(k.d, *k.b.at(0.18, 0.68), 3)
    return k.swim(ph, 4)


def mackerel(ph):
    k = Kit(68, 22, "#2f8f8a", "#eef4f2", "#5fa9a4", peak=0.34, blunt=0.75, tail=0.1)
    k.tail("fork", 19, 13, 0.35)
    k.top_fin(0.32, 0.46, 9, 0.4)
    k.top_fin(0.58, 0.68, 6, 0.5)
    k.bottom_fin(0.6, 0.7, 5)
    k.finlets(0.75, 0.95, 4, 4, "#5fa9a4")
    k.body(0.5, outline=False)
    for i in range(6):
        u = 0.3 + i * 0.1
        pts = [k.b.at(u + 0.02 * math.sin(j * 1.8), 0.06 + j * 0.1) for j in range(4)]
        k.d.curve(pts, stroke="#154c4f", stroke_width=2.4)
    k.outline()
    k.gill(0.2)
    k.eye(0.12, 0.42, 6)
    k.mouth(0.0, 0.58, 4)
    k.pectoral(0.27, 0.64, 10, 5, 0.55 + 0.25 * math.sin(ph))
    k.shine(0.2, 0.5, 0.55, opacity=0.4)
    return k.swim(ph, 5)


def s_goldfish(ph):
    k = Kit(46, 36, "#ffb000", "#ffe27a", "#ffcf40", peak=0.42, blunt=0.5, tail=0.35, asym=0.1)
    d = k.d
    flow = math.sin(ph)
    x, y = k.b.x(1) - 5, k.b.centre(1)
    for dy, colour in ((-5, "#ff9a1a"), (5, "#ffc233")):
        pts = [
            (x, y + dy * 0.3 - 6),
            (x + 18, y + dy - 20 + 3 * flow),
            (x + 38, y + dy - 18 + 5 * flow),
            (x + 30, y + dy - 4 + 4 * flow),
            (x + 40, y + dy + 8 + 5 * flow),
            (x + 22, y + dy + 18 + 3 * flow),
            (x, y + dy * 0.3 + 6),
        ]
        d.blob(
            pts,
            corners=(0, 6),
            tension=0.9,
            fill=d.linear([(0, colour), (1, lighten(colour, 0.45), 0.9)], 0, 0, 1, 0),
            stroke=k.ink,
            stroke_width=k.sw,
        )
        d.curve(
            [(x + 4, y + dy * 0.3), (x + 20, y + dy - 8 + 3 * flow), (x + 30, y + dy - 12 + 4 * flow)],
            stroke="#d97a00",
            stroke_width=1.4,
            stroke_opacity=0.7,
        )
        d.curve(
            [(x + 4, y + dy * 0.3 + 2), (x + 20, y + dy + 6 + 3 * flow), (x + 32, y + dy + 10 + 4 * flow)],
            stroke="#d97a00",
            stroke_width=1.4,
            stroke_opacity=0.7,
        )
    k.top_fin(0.25, 0.7, 14, 0.6, colour="#ffcf40", bulge=(0.35, -0.2))
    k.bottom_fin(0.55, 0.72, 7, 0.5, colour="#ffcf40")
    k.body(0.0, colour=d.radial([(0, "#ffe680"), (0.6, "#ffb000"), (1, "#ff8c00")], 0.4, 0.4, 0.6))
    for u, s in ((0.45, 0.4), (0.6, 0.3), (0.6, 0.55), (0.75, 0.42)):
        x, y = k.b.at(u, s)
        d.curve([(x, y - 3), (x + 2.5, y), (x, y + 3)], stroke="#d97a00", stroke_width=1.6)
    k.eye(0.16, 0.4, 7.5)
    k.mouth(0.0, 0.6, 4.5)
    blush(d, *k.b.at(0.22, 0.66), 3.5)
    k.pectoral(0.35, 0.72, 9, 6, 0.7 + 0.3 * flow, colour="#ffcf40")
    k.shine(0.25, 0.6, 0.14)
    sparkle(d, -6, -16, 5 + 1.5 * math.cos(ph))
    sparkle(d, 52, -22, 4 - 1.2 * math.cos(ph))
    return k.swim(ph, 3, pivot=0.7)


def salmon(ph):
    k = Kit(106, 34, "#5c7d91", "#fbe7dc", "#7e97a3", peak=0.36, blunt=0.7, tail=0.14)
    k.tail("fork", 26, 18, 0.5)
    k.top_fin(0.36, 0.5, 12, 0.35)
    k.top_fin(0.8, 0.85, 4, 0.4)  # the small fatty fin near the tail
    k.bottom_fin(0.66, 0.77, 7)
    k.bottom_fin(0.45, 0.54, 6)
    k.body(0.5, outline=False)
    k.patch(k.b.region(0.08, 1.0, 0.42, 0.6), "#ff8d7a", 0.75)
    rnd = [(0.3, 0.2), (0.42, 0.12), (0.5, 0.28), (0.62, 0.18), (0.72, 0.3), (0.78, 0.12), (0.86, 0.26)]
    for u, s in rnd:
        x, y = k.b.at(u, s)
        k.d.circle(x, y, 1.8, fill="#2c3b44")
    k.outline()
    k.gill(0.2)
    k.eye(0.12, 0.4, 7)
    k.mouth(0.0, 0.62, 6, 0.4)
    k.pectoral(0.26, 0.7, 12, 6, 0.7 + 0.25 * math.sin(ph))
    k.shine(0.2, 0.55)
    return k.swim(ph, 6)


def tuna(ph):
    k = Kit(128, 46, "#223f7a", "#e3eaf2", "#2f5596", peak=0.38, blunt=0.85, taper=1.5, tail=0.08)
    k.tail("lunate", 30, 30, 0.3)
    k.top_fin(0.3, 0.42, 14, 0.35)
    k.top_fin(0.56, 0.64, 14, 0.8, colour="#ffcc33")
    k.bottom_fin(0.56, 0.64, 14, 0.8, colour="#ffcc33")
    k.finlets(0.7, 0.93, 5, 4, "#ffcc33")
    k.body(0.55, outline=False)
    k.patch(k.b.region(0.25, 0.7, 0.48, 0.56), "#ffe066", 0.45)
    k.outline()
    k.gill(0.2)
    k.eye(0.11, 0.42, 7)
    k.mouth(0.0, 0.6, 6)
    k.pectoral(0.25, 0.55, 20, 6, 0.35 + 0.2 * math.sin(ph))
    k.shine(0.15, 0.5, 0.15)
    return k.swim(ph, 6, pivot=0.62)


def barracuda(ph):
    k = Kit(148, 25, "#5d7386", "#eef2f5", "#6f8799", peak=0.45, blunt=0.9, taper=1.2, tail=0.16, lift=-0.02)
    k.tail("fork", 26, 16, 0.4, colour="#46586a")
    k.top_fin(0.4, 0.48, 9, 0.4)
    k.top_fin(0.7, 0.76, 8, 0.4)
    k.bottom_fin(0.7, 0.76, 7)
    k.body(0.52, outline=False)
    for i in range(8):
        u = 0.3 + i * 0.08
        k.patch(k.b.region(u, u + 0.025, 0.04, 0.42, 2, 2), "#33475a", 0.7)
    k.outline()
    # the long lower jaw with a row of small teeth
    x, y = k.b.at(0.02, 0.62)
    k.d.poly(
        [(x + 2, y - 2), (x + 6, y + 2), (x + 10, y - 1), (x + 14, y + 2), (x + 18, y - 1)],
        fill="#ffffff",
        stroke=k.ink,
        stroke_width=1.2,
    )
    k.d.curve([(x - 5, y + 1), (x + 8, y + 5), (x + 24, y + 2)], stroke=k.ink, stroke_width=2.2)
    k.eye(0.1, 0.4, 5.5, lid="#5d7386")
    k.pectoral(0.22, 0.66, 11, 5, 0.6 + 0.25 * math.sin(ph))
    k.shine(0.15, 0.5, 0.2, 2.5)
    return k.swim(ph, 6, pivot=0.6)


def swordfish(ph):
    k = Kit(120, 38, "#3a4a94", "#e7ebf6", "#4b5cab", peak=0.35, blunt=0.8, taper=1.4, tail=0.09)
    d = k.d
    x, y = k.b.at(0.02, 0.42)
    d.poly(
        [(x - 56, y - 1), (x + 6, y - 6), (x + 6, y + 5)],
        **k.style(d.linear([(0, "#9aa6cf"), (1, "#3a4a94")], 0, 0, 1, 0), 3)
    )
    k.tail("lunate", 32, 30, 0.3)
    a, c = k.b.at(0.14, 0.15), k.b.at(0.4, 0.15)
    k.shape(fin(a, c, (k.b.x(0.24), k.b.top(0.2)[1] - 30), 0.3, -0.35))
    k.top_fin(0.85, 0.9, 5, 0.5)
    k.bottom_fin(0.62, 0.7, 8, 0.7)
    k.body(0.55)
    k.gill(0.2)
    k.eye(0.11, 0.42, 7)
    k.pectoral(0.24, 0.68, 18, 5, 0.5 + 0.2 * math.sin(ph))
    k.shine(0.15, 0.55)
    return k.swim(ph, 6, pivot=0.62)


def lionfish(ph):
    k = Kit(88, 38, "#f3e2cf", "#fff4ea", "#e0826b", peak=0.38, blunt=0.55, tail=0.28, asym=0.05)
    k.ink = "#4a1f1a"
    d = k.d
    # the fan of long venomous spines with a thin web between them
    spines = []
    for i in range(8):
        u = 0.2 + i * 0.085
        bx, by = k.b.at(u, 0.1)
        a = math.radians(-105 + i * 11)
        ln = 34 - abs(i - 2) * 2.4
        spines.append(((bx, by), (bx + math.cos(a) * ln, by + math.sin(a) * ln)))
    web = [s[0] for s in spines] + [geom.lerp_pt(b, t, 0.7) for b, t in reversed(spines)]
    d.poly(web, fill="#e0826b", fill_opacity=0.55)
    for b, t in spines:
        d.line([b, t], stroke="#b23a2a", stroke_width=2.4)
    k.tail("round", 18, 14, colour="#f0b9a8")
    k.bottom_fin(0.66, 0.82, 9, 0.4)
    k.body(0.8, outline=False)
    for i in range(6):
        u = 0.12 + i * 0.15
        k.patch(k.b.region(u, u + 0.07, 0.0, 1.0, 3, 3), "#c8432f")
    k.outline()
    # the feathery side fins: wedges in alternating stripes
    flap = math.sin(ph)
    hx, hy = k.b.at(0.34, 0.62)
    rays = [(math.radians(20 + j * 16 + 7 * flap * (j + 1) / 7), 32 - j * 1.6) for j in range(7)]
    tips = [(hx + math.cos(a) * ln, hy + math.sin(a) * ln) for a, ln in rays]
    for j in range(6):
        d.poly(
            [(hx, hy), tips[j], tips[j + 1]], fill="#f7c6b6" if j % 2 else "#e0826b", stroke="#b23a2a", stroke_width=1.3
        )
    k.eye(0.16, 0.42, 6.5)
    k.mouth(0.0, 0.62, 4.5)
    return k.swim(ph, 3, pivot=0.7)


def pufferfish(ph):
    d = Drawing()
    puff = 1 + 0.04 * math.sin(ph)
    r = 33 * puff
    ink_c = "#4d3a14"
    # the tail, then the spikes, then the round body
    d.blob(
        [(r - 6, -6), (r + 18, -16 + 3 * math.sin(ph)), (r + 14, 0), (r + 18, 16 + 3 * math.sin(ph)), (r - 6, 6)],
        corners=(0, 4),
        fill="#f5c542",
        stroke=ink_c,
        stroke_width=3,
    )
    for i in range(18):
        a = 2 * math.pi * i / 18 + 0.1
        p = (math.cos(a) * (r - 3), math.sin(a) * (r - 3))
        t = (math.cos(a) * (r + 7), math.sin(a) * (r + 7))
        side = (-math.sin(a) * 3.5, math.cos(a) * 3.5)
        d.poly(
            [(p[0] + side[0], p[1] + side[1]), t, (p[0] - side[0], p[1] - side[1])],
            fill="#fff2c2",
            stroke=ink_c,
            stroke_width=1.8,
        )
    d.circle(
        0,
        0,
        r,
        fill=d.linear([(0, "#f5c542"), (0.55, "#f7d673"), (0.7, "#fff3cf"), (1, "#fff8e6")]),
        stroke=ink_c,
        stroke_width=3,
    )
    for x, y, s in ((6, -20, 3), (18, -12, 2.5), (-4, -26, 2.2), (22, -24, 2), (14, 2, 2.2), (26, 4, 1.8)):
        d.circle(x * puff, y * puff, s, fill="#a0782a")
    eye(d, -16 * puff, -6 * puff, 10, sw=2.5)
    eye(d, -2 * puff, -9 * puff, 8, sw=2.5)
    d.circle(-29 * puff, 8 * puff, 4, fill="#f08a8a", stroke=ink_c, stroke_width=2)
    blush(d, -10 * puff, 9 * puff, 4)
    d.path(leaf((8, 8), 16, 11, 0.5 + 0.35 * math.sin(ph)), fill="#f5c542", stroke=ink_c, stroke_width=2.5)
    d.curve([(-20, -22), (-6, -29), (10, -28)], stroke="#ffffff", stroke_width=3.5, stroke_opacity=0.6)
    return d


def s_sunfish(ph):
    k = Kit(150, 126, "#ffb627", "#fff1b8", "#ff9f1c", peak=0.42, blunt=0.5, taper=0.6, tail=0.62)
    k.ink = "#6b3a00"
    d = k.d
    flap = math.sin(ph)
    x1 = k.b.x(0.78)
    for sign in (-1, 1):
        base = k.b.top(0.7) if sign < 0 else k.b.bot(0.7)
        a, c = k.b.at(0.6, 0.1 if sign < 0 else 0.9), k.b.at(0.84, 0.1 if sign < 0 else 0.9)
        tip = (x1 + 22 + 8 * flap * sign, base[1] + sign * 66)
        d.path(
            fin(a, c, tip, 0.22 * -sign, -0.1 * -sign),
            **k.style(d.linear([(0, "#ffcf56"), (1, "#ff8c1a")], 0, 0 if sign > 0 else 1, 0, 1 if sign > 0 else 0))
        )
    # the clipped, scalloped tail edge
    tx = k.b.x(1)
    h = k.b.half(1)
    scallops = [(tx - 6, -h)]
    for i in range(5):
        y0 = -h + 2 * h * i / 5
        scallops += [(tx + 14, y0 + h * 0.2), (tx + 8, y0 + 2 * h / 5)]
    scallops[-1] = (tx - 6, h)
    d.blob(scallops, corners=(0, len(scallops) - 1), tension=0.6, **k.style("#ffcf56"))
    k.body(0.0, colour=d.radial([(0, "#fff3a8"), (0.55, "#ffcf40"), (1, "#ff9f1c")], 0.35, 0.42, 0.7))
    # soft sun rays
    for i in range(7):
        a = math.radians(-70 + i * 23)
        cx, cy = k.b.x(0.45), 0
        d.line(
            [(cx + math.cos(a) * 22, cy + math.sin(a) * 22), (cx + math.cos(a) * 40, cy + math.sin(a) * 40)],
            stroke="#ffffff",
            stroke_width=5,
            stroke_opacity=0.45,
        )
    k.eye(0.2, 0.38, 11)
    d.circle(*k.b.at(0.01, 0.5), 5, fill="#e96b4a", stroke=k.ink, stroke_width=2.5)
    blush(d, *k.b.at(0.2, 0.62), 7)
    k.pectoral(0.3, 0.52, 16, 9, 0.2 + 0.35 * flap, colour="#ffcf56")
    k.shine(0.12, 0.5, 0.08, 6)
    sparkle(d, -10, -62, 8 + 2 * math.cos(ph))
    sparkle(d, 150, 10, 6 - 1.5 * math.cos(ph))
    return k.swim(ph, 2, pivot=0.8)


def pumpkin(ph):
    d = Drawing()
    ink_c = "#5a2a05"
    wig = math.sin(ph)
    d.blob(
        [(30, -6), (52, -20 + 4 * wig), (46, 0), (52, 20 + 4 * wig), (30, 6)],
        corners=(0, 4),
        fill="#ff9a2e",
        stroke=ink_c,
        stroke_width=3,
    )
    fill = d.linear([(0, "#ffb347"), (1, "#e8620c")], 0, 0, 1, 1)
    for cx, rx in ((24, 14), (-24, 14), (12, 17), (-12, 17), (0, 18)):
        d.ellipse(cx, 2, rx, 34, fill=fill, stroke=ink_c, stroke_width=3)
    d.curve([(0, -32), (2, -44), (8, -48)], stroke="#3f7a2a", stroke_width=7)
    d.curve([(0, -32), (2, -44), (8, -48)], stroke="#6fbf4a", stroke_width=3)
    d.blob([(4, -40), (18, -52), (28, -46), (16, -38)], fill="#6fbf4a", stroke="#2d5a1e", stroke_width=2.5)
    glow = d.radial([(0, "#fff6a0"), (1, "#ffb400")], 0.5, 0.5, 0.6)
    d.poly([(-26, -4), (-14, -18), (-10, -2)], fill=glow, stroke=ink_c, stroke_width=2.5)
    d.poly([(-4, -4), (6, -18), (12, -2)], fill=glow, stroke=ink_c, stroke_width=2.5)
    d.poly(
        [
            (-28, 8),
            (-22, 12),
            (-18, 8),
            (-12, 14),
            (-6, 8),
            (0, 14),
            (6, 8),
            (10, 12),
            (8, 18),
            (-2, 22),
            (-14, 23),
            (-24, 18),
        ],
        fill=glow,
        stroke=ink_c,
        stroke_width=2.5,
    )
    d.path(leaf((8, 22), 16, 10, 0.8 + 0.3 * wig), fill="#ff9a2e", stroke=ink_c, stroke_width=2.5)
    d.curve([(-22, -26), (-10, -31), (4, -30)], stroke="#ffffff", stroke_width=3.5, stroke_opacity=0.5)
    return d
