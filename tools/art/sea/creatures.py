"""Sea creatures that are not plain fish: plankton, shrimp, crabs, jellyfish, octopus,
starfish, rays, eels and the anglerfish. Each takes the frame phase ph (radians) and
returns one Drawing; those with a head face left."""
import math
import random
import zlib

from . import geom
from .draw import Drawing, ink, lighten, darken, eye, dot_eye, smile, blush, sparkle
from .kit import Kit, tube, arc_points, leaf


def _rnd(name):
    return random.Random(zlib.crc32(name.encode()))


def plankton(ph):
    d = Drawing()
    c = "#52d6a5"
    k = ink(c)
    d.circle(0, 0, 20, fill=d.radial([(0, "#c8ffe9", 0.55), (1, "#8ff5d0", 0)]))
    sway = math.sin(ph)
    for sign in (-1, 1):
        d.curve([(-6, -6 * sign), (2, -16 * sign + 2 * sway), (16, -20 * sign + 3 * sway)], stroke=k, stroke_width=1.8)
    for i in range(3):
        x = 2 + i * 4
        d.line([(x, 7), (x + 2 + 2 * math.sin(ph + i), 13)], stroke=k, stroke_width=1.6)
    d.blob(
        [(-11, 0), (-4, -9), (8, -6), (15, 0), (8, 6), (-4, 9)],
        fill=d.linear([(0, "#9ff3cf"), (1, c)]),
        stroke=k,
        stroke_width=2.2,
    )
    d.line([(15, 0), (20, -3 + sway)], stroke=k, stroke_width=1.6)
    d.line([(15, 0), (20, 3 + sway)], stroke=k, stroke_width=1.6)
    dot_eye(d, -5, -1.5, 3)
    d.curve([(-3, -6), (4, -7), (9, -4)], stroke="#ffffff", stroke_width=1.6, stroke_opacity=0.7)
    return d


def shrimp(ph):
    d = Drawing()
    c = "#ff8f7a"
    k = ink(c)
    curl = 1 + 0.12 * math.sin(ph)
    # the spine from head (left) along the back and curling down under at the tail
    spine = arc_points((0, 0), -0.15, 2.6 * curl, 58, 7)
    radii = [11, 9.5, 9, 8.5, 7.5, 6.5, 5.5, 4.5]
    tip = spine[-1]
    before = spine[-2]
    a = math.atan2(tip[1] - before[1], tip[0] - before[0])
    for off in (-0.5, 0, 0.5):
        d.path(leaf(tip, 13, 8, a + off), fill="#ffb3a3", stroke=k, stroke_width=2)
    for i in range(3):
        p = spine[1 + i]
        d.line([(p[0], p[1] + 6), (p[0] - 3 + 2 * math.sin(ph + i), p[1] + 14)], stroke=k, stroke_width=1.8)
    for i in range(len(spine) - 1, 0, -1):
        p, q = spine[i], spine[i - 1]
        ang = math.atan2(p[1] - q[1], p[0] - q[0])
        d.ellipse(
            p[0],
            p[1],
            radii[i] * 1.05,
            radii[i],
            ang,
            fill=d.linear([(0, "#ffc2b3"), (1, c)]),
            stroke=k,
            stroke_width=2.2,
        )
    d.blob(
        [(-14, 2), (-6, -9), (8, -8), (10, 4), (-2, 9)],
        fill=d.linear([(0, "#ffc2b3"), (1, c)]),
        stroke=k,
        stroke_width=2.4,
    )
    d.line([(-13, -2), (-20, -5)], stroke=k, stroke_width=2)
    for bend_, ln in ((-0.6, 34), (-0.35, 26)):
        d.curve(arc_points((-10, -6), math.pi + 0.4, bend_ + 0.15 * math.sin(ph), ln, 4), stroke=k, stroke_width=1.5)
    for i in range(2):
        d.line([(-6 + i * 5, 8), (-8 + i * 5, 14)], stroke=k, stroke_width=1.8)
    d.line([(-6, -7), (-8, -12)], stroke=k, stroke_width=2)
    dot_eye(d, -8, -13, 3.2)
    d.curve([(-6, -4), (2, -6), (6, -4)], stroke="#ffffff", stroke_width=2, stroke_opacity=0.6)
    return d


def _claw(d, base, angle, size, open_, fill, k, sw):
    """A pincer at the end of an arm: a fat lower jaw and a finger that opens by open_."""
    c, s = math.cos(angle), math.sin(angle)

    def at(a, b):
        return (base[0] + c * a - s * b, base[1] + s * a + c * b)

    finger = [
        at(size * 0.2, -size * 0.25),
        at(size * 0.8, -size * 0.5 - open_ * size * 0.4),
        at(size * 1.15, -size * 0.25 - open_ * size * 0.5),
        at(size * 0.75, -size * 0.1),
    ]
    d.blob(finger, corners=(2,), fill=fill, stroke=k, stroke_width=sw)
    palm = [
        at(-size * 0.1, 0),
        at(size * 0.25, -size * 0.45),
        at(size * 0.7, -size * 0.15),
        at(size * 1.2, size * 0.02),
        at(size * 0.8, size * 0.4),
        at(size * 0.2, size * 0.45),
    ]
    d.blob(palm, corners=(3,), fill=fill, stroke=k, stroke_width=sw)


def _crab(
    ph,
    width,
    height,
    colour,
    under,
    legs,
    leg_len,
    leg_w,
    claw,
    arm_len,
    spikes=0,
    spots=0,
    stalk=12,
    eye_r=6.0,
    name="crab",
):
    d = Drawing()
    k = ink(colour)
    sw = 3 if width < 80 else 3.5 if width < 120 else 4
    w2, h2 = width / 2, height / 2
    step = math.sin(ph)
    fill = d.linear([(0, lighten(colour, 0.2)), (1, darken(colour, 0.1))])
    # legs behind the shell, jointed, fanning out and down to the floor
    for side in (-1, 1):
        for i in reversed(range(legs)):
            t = i / max(legs - 1, 1)
            hip = (side * w2 * 0.8, -h2 * 0.05 + t * h2 * 0.6)
            lift = 0.12 * leg_len * step * (1 if (i % 2 == 0) == (side > 0) else -1)
            knee = (side * (w2 + leg_len * (0.45 + 0.4 * t)), -h2 * 0.35 - leg_len * 0.35 * (1 - t) + lift)
            foot = (side * (w2 + leg_len * (0.75 + 0.55 * t)), h2 + leg_len * 0.3 + lift * 0.3)
            d.path(tube([hip, knee, foot], leg_w, leg_w * 0.45), fill=fill, stroke=k, stroke_width=sw * 0.8)
            if spikes:
                m = geom.lerp_pt(hip, knee, 0.6)
                d.circle(m[0], m[1] - leg_w * 0.35, leg_w * 0.2, fill=lighten(colour, 0.4))
    # arms up to the claws
    open_ = 0.5 + 0.5 * math.sin(ph + 1.0)
    for side in (-1, 1):
        shoulder = (side * w2 * 0.75, -h2 * 0.1)
        elbow = (side * (w2 + arm_len * 0.45), -h2 * 0.2 - arm_len * 0.1)
        wrist = (side * (w2 + arm_len * 0.55), -h2 * 0.5 - arm_len * 0.6)
        d.path(tube([shoulder, elbow, wrist], leg_w * 1.2, leg_w), fill=fill, stroke=k, stroke_width=sw * 0.8)
        angle = -math.pi / 2 - side * 0.5
        _claw(d, wrist, angle, claw, open_, fill, k, sw)
    # eye stalks
    for side in (-1, 1):
        base = (side * w2 * 0.28, -h2 * 0.6)
        top = (side * w2 * 0.34, -h2 * 0.6 - stalk)
        d.line([base, top], stroke=k, stroke_width=leg_w * 0.6 + 2)
        d.line([base, top], stroke=colour, stroke_width=leg_w * 0.6 - 1)
        eye(d, top[0], top[1], eye_r, look=(-0.2, 0.1), sw=sw * 0.7)
    # the shell
    pts = [
        (-w2, h2 * 0.1),
        (-w2 * 0.85, -h2 * 0.7),
        (0, -h2),
        (w2 * 0.85, -h2 * 0.7),
        (w2, h2 * 0.1),
        (w2 * 0.6, h2 * 0.9),
        (0, h2),
        (-w2 * 0.6, h2 * 0.9),
    ]
    d.blob(pts, fill=fill, stroke=k, stroke_width=sw)
    d.blob(
        [
            (-w2 * 0.8, h2 * 0.45),
            (0, h2 * 0.2),
            (w2 * 0.8, h2 * 0.45),
            (w2 * 0.5, h2 * 0.85),
            (0, h2 * 0.95),
            (-w2 * 0.5, h2 * 0.85),
        ],
        fill=under,
        fill_opacity=0.8,
    )
    rnd = _rnd(name)
    for i in range(spikes):
        a = math.pi * (1.1 + 0.8 * i / max(spikes - 1, 1))
        x, y = w2 * 0.86 * math.cos(a), h2 * 0.9 * math.sin(a)
        d.poly(
            [(x - 4, y + 2), (x + math.cos(a) * 7, y + math.sin(a) * 7), (x + 4, y + 2)],
            fill=lighten(colour, 0.3),
            stroke=k,
            stroke_width=sw * 0.6,
        )
    for i in range(spots):
        x, y = rnd.uniform(-w2 * 0.6, w2 * 0.6), rnd.uniform(-h2 * 0.7, h2 * 0.05)
        d.circle(x, y, rnd.uniform(1.5, 3.0) * width / 80, fill=lighten(colour, 0.45), fill_opacity=0.8)
    smile(d, 0, h2 * 0.3, width * 0.16, k, sw * 0.7)
    blush(d, -w2 * 0.45, h2 * 0.25, width * 0.06)
    blush(d, w2 * 0.45, h2 * 0.25, width * 0.06)
    d.curve(
        [(-w2 * 0.6, -h2 * 0.45), (-w2 * 0.2, -h2 * 0.78), (w2 * 0.15, -h2 * 0.8)],
        stroke="#ffffff",
        stroke_width=max(2.5, width * 0.04),
        stroke_opacity=0.5,
    )
    return d


def crab(ph):
    return _crab(ph, 52, 32, "#f0553a", "#ffd2b8", 3, 16, 6, 14, 12, name="crab")


def king_crab(ph):
    return _crab(
        ph, 120, 74, "#c8322b", "#ffd9b0", 3, 44, 12, 28, 26, spikes=9, spots=6, stalk=16, eye_r=9, name="king_crab"
    )


def spider_crab(ph):
    return _crab(
        ph, 70, 60, "#e88a4a", "#ffe3c4", 4, 80, 6, 14, 44, spikes=5, spots=8, stalk=12, eye_r=8, name="spider_crab"
    )


def flounder(ph):
    d = Drawing()
    c = "#c9a46a"
    k = ink(c)
    # the frilled fin all round the flat body, rippling
    fringe = []
    for i in range(30):
        a = 2 * math.pi * i / 30
        r = 1 + (0.09 if i % 2 == 0 else 0.0) + 0.04 * math.sin(a * 3 - ph)
        fringe.append((4 + 58 * r * math.cos(a), 24 * r * math.sin(a)))
    d.blob(fringe, fill="#e8c88c", stroke=k, stroke_width=3)
    d.blob(
        [(60, -2), (76, -14 + 3 * math.sin(ph)), (74, 0), (76, 14 + 3 * math.sin(ph)), (60, 2)],
        corners=(0, 4),
        fill="#e8c88c",
        stroke=k,
        stroke_width=3,
    )
    d.ellipse(2, 0, 50, 19, fill=d.linear([(0, "#d9b67a"), (1, "#a98452")]), stroke=k, stroke_width=3)
    rnd = _rnd("flounder")
    for i in range(9):
        x, y = rnd.uniform(-25, 42), rnd.uniform(-11, 11)
        d.circle(x, y, rnd.uniform(2, 4), fill="#8c6a3e", fill_opacity=0.75)
    for i in range(5):
        x, y = rnd.uniform(-20, 40), rnd.uniform(-12, 10)
        d.circle(x, y, 1.6, fill="#fff2d6", fill_opacity=0.8)
    eye(d, -34, -17, 7, look=(-0.3, -0.1))
    eye(d, -20, -20, 7, look=(-0.3, -0.1))
    d.curve([(-49, 2), (-44, 6), (-38, 4)], stroke=k, stroke_width=2.2)
    d.curve([(-20, -9), (0, -14), (20, -12)], stroke="#ffffff", stroke_width=3, stroke_opacity=0.4)
    return d


def jellyfish(ph):
    d = Drawing()
    c = "#ff8fc7"
    k = ink(c)
    pulse = math.sin(ph)
    sx, sy = 1 + 0.06 * pulse, 1 - 0.06 * pulse
    rim = 6 * sy
    # tentacles and the frilly mouth arms hang from under the bell
    for i in range(6):
        x0 = (-28 + i * 11.2) * sx
        pts = [(x0 + 4 * math.sin(ph + i + j * 1.2) * j / 4, rim + j * 14) for j in range(5)]
        d.curve(pts, stroke=lighten(c, 0.2), stroke_width=2.6)
    for x0 in (-8, 8):
        pts = [(x0 * sx + 5 * math.sin(ph + j * 1.1 + x0), rim + j * 11) for j in range(5)]
        d.path(tube(pts, 10, 4), fill="#ffc2e0", fill_opacity=0.9, stroke=k, stroke_width=2)
    bell = [
        (-38 * sx, rim),
        (-36 * sx, -16 * sy),
        (-20 * sx, -38 * sy),
        (0, -43 * sy),
        (20 * sx, -38 * sy),
        (36 * sx, -16 * sy),
        (38 * sx, rim),
    ]
    scallops = []
    for i in range(6, -1, -1):
        x = (-38 + i * 76 / 6) * sx
        scallops.append((x, rim))
        if i:
            scallops.append((x - 76 / 12 * sx, rim + 5))
    pts = bell + scallops[1:-1]
    d.blob(
        pts,
        corners=(0, 6),
        tension=0.9,
        fill=d.radial([(0, "#ffd6ec"), (0.7, c), (1, darken(c, 0.08))], 0.5, 0.3, 0.7),
        fill_opacity=0.92,
        stroke=k,
        stroke_width=3,
    )
    d.curve(
        [(-26 * sx, -18 * sy), (-16 * sx, -32 * sy), (0, -36 * sy)],
        stroke="#ffffff",
        stroke_width=4,
        stroke_opacity=0.6,
    )
    eye(d, -12 * sx, -10 * sy, 6.5, look=(0, 0.1))
    eye(d, 12 * sx, -10 * sy, 6.5, look=(0, 0.1))
    smile(d, 0, -1 * sy, 8, k, 2.2)
    blush(d, -22 * sx, -2 * sy, 4)
    blush(d, 22 * sx, -2 * sy, 4)
    return d


def octopus(ph):
    d = Drawing()
    c = "#a66ae0"
    k = ink(c)
    fill = d.linear([(0, lighten(c, 0.2)), (1, darken(c, 0.1))])
    arm_fill = d.linear([(0, c), (1, lighten(c, 0.25))])
    # arms spreading out along the floor, curling at the tips
    arms = [(2.4, 40), (2.9, 44), (3.6, 38), (-3.6, 38), (-2.9, 44), (-2.4, 40)]  # (curl, length)
    for i, (turn, ln) in enumerate(arms):
        side = -1 if i < 3 else 1
        start = (side * (6 + (2 - i if i < 3 else i - 3) * 6), 8)
        turn *= 1 + 0.08 * math.sin(ph + i)
        pts = arc_points(start, math.pi / 2 - side * (1.2 - 0.25 * (i if i < 3 else 5 - i)), turn * 0.5, ln, 6)
        d.path(tube(pts, 16, 5), fill=arm_fill, stroke=k, stroke_width=2.6)
        for j in (2, 3, 4):
            p = pts[j]
            d.circle(p[0], p[1], 1.8 - j * 0.2, fill="#f3d9ff")
    d.blob(
        [(-30, 6), (-32, -18), (-18, -42), (6, -46), (26, -34), (32, -10), (26, 10), (0, 16)],
        fill=fill,
        stroke=k,
        stroke_width=3.5,
    )
    for x, y, r in ((8, -36, 4), (18, -26, 3), (-6, -40, 2.5), (22, -12, 2.5)):
        d.circle(x, y, r, fill=darken(c, 0.15), fill_opacity=0.6)
    eye(d, -16, -6, 8.5, look=(-0.3, 0.1))
    eye(d, 4, -6, 8.5, look=(-0.3, 0.1))
    d.ellipse(-6, 7, 4, 3, fill=darken(c, 0.35))
    blush(d, -24, 5, 4)
    blush(d, 14, 5, 4)
    d.curve([(-22, -26), (-10, -38), (4, -40)], stroke="#ffffff", stroke_width=4, stroke_opacity=0.5)
    return d


def s_starfish(ph):
    d = Drawing()
    c = "#ffb020"
    k = "#7a3d00"
    tw = math.sin(ph)
    pts = geom.star_points(0, 2, 44, 21, 5, -math.pi / 2 + 0.05 * tw)
    d.blob(pts, tension=0.75, fill=d.radial([(0, "#ffe680"), (0.6, c), (1, "#ff7a1a")]), stroke=k, stroke_width=3.5)
    for i in range(5):
        a = -math.pi / 2 + 0.05 * tw + 2 * math.pi * i / 5
        for r, s in ((22, 2.6), (31, 2.1), (38, 1.6)):
            d.circle(math.cos(a) * r, 2 + math.sin(a) * r, s, fill="#fff0b3")
    eye(d, -8, -2, 6, look=(0, 0.1))
    eye(d, 8, -2, 6, look=(0, 0.1))
    smile(d, 0, 7, 8, k, 2.2)
    blush(d, -14, 8, 3.5)
    blush(d, 14, 8, 3.5)
    sparkle(d, -36, -30, 7 + 2 * tw)
    sparkle(d, 38, -22, 5.5 - 1.5 * tw)
    sparkle(d, 30, 36, 4.5 + tw)
    return d


def stingray(ph):
    d = Drawing()
    c = "#b89a66"
    k = ink(c)
    # a flat disc lying on the floor, seen from a little above; the wing edges ripple
    tail = [(36 + i * 16, 2 + 3 * math.sin(ph + i * 0.8) * i / 5) for i in range(7)]
    d.path(tube(tail, 8, 2), fill=c, stroke=k, stroke_width=2.5)
    barb = tail[2]
    d.poly(
        [(barb[0], barb[1] - 2), (barb[0] + 16, barb[1] - 8), (barb[0] + 8, barb[1] + 1)],
        fill="#e6d3a8",
        stroke=k,
        stroke_width=2,
    )
    disc = []
    for i in range(20):
        a = 2 * math.pi * i / 20
        r = 1 + 0.05 * math.sin(a * 2 + ph * 1.0) * abs(math.sin(a))
        x = math.cos(a) * 58 * r
        y = math.sin(a) * 26 * r * (0.9 if math.cos(a) < 0 else 1.0)
        if math.cos(a) < -0.6:
            x -= 4  # a slightly pointed snout
        disc.append((x - 4, y))
    d.blob(disc, fill=d.linear([(0, "#d6bc88"), (1, "#9c7f4e")]), stroke=k, stroke_width=3.5)
    rnd = _rnd("stingray")
    for i in range(12):
        x, y = rnd.uniform(-30, 40), rnd.uniform(-16, 14)
        if (x / 55) ** 2 + (y / 22) ** 2 < 0.8:
            d.circle(x, y, rnd.uniform(2.2, 3.8), fill="#4fb8f0", stroke="#2b6f99", stroke_width=1)
    eye(d, -30, -10, 6.5, look=(-0.3, 0))
    eye(d, -16, -13, 6.5, look=(-0.3, 0))
    d.curve([(-46, 4), (-40, 8), (-34, 6)], stroke=k, stroke_width=2.2)
    d.curve([(-20, -18), (0, -22), (20, -19)], stroke="#ffffff", stroke_width=3.5, stroke_opacity=0.45)
    return d


def manta(ph):
    d = Drawing()
    c = "#2e3f73"
    k = ink(c)
    flap = math.sin(ph)
    tail = [(40 + i * 14, 1.5 * math.sin(ph + i)) for i in range(6)]
    d.path(tube(tail, 7, 2), fill=c, stroke=k, stroke_width=2.5)
    span = 66 * (1 - 0.12 * flap)
    sweep = 8 * flap
    wings = [
        (-44, -6),
        (-22, -26),
        (4 + sweep, -span),
        (20 + sweep, -span + 6),
        (30, -26),
        (44, -8),
        (46, 0),
        (44, 8),
        (30, 26),
        (20 + sweep, span - 6),
        (4 + sweep, span),
        (-22, 26),
        (-44, 6),
    ]
    d.blob(
        wings,
        corners=(2, 3, 9, 10),
        tension=0.9,
        fill=d.linear([(0, "#3f56a0"), (1, "#23305a")], 0, 0, 1, 0),
        stroke=k,
        stroke_width=3.5,
    )
    for sign in (-1, 1):
        d.blob([(-30, sign * 8), (-16, sign * 22), (6, sign * 30), (-6, sign * 12)], fill="#e8eef8", fill_opacity=0.9)
        d.blob(
            [(-42, sign * 3), (-56, sign * 6), (-60, sign * 15), (-48, sign * 14), (-38, sign * 10)],
            corners=(2,),
            fill="#3f56a0",
            stroke=k,
            stroke_width=2.8,
        )
    d.curve([(-50, -3), (-46, 0), (-50, 3)], stroke="#ffffff", stroke_width=2.2)
    eye(d, -36, -13, 6, look=(-0.4, 0))
    eye(d, -36, 13, 6, look=(-0.4, 0))
    d.curve(
        [(-20, -16), (0, -40 + sweep * 0.3), (10 + sweep, -56)], stroke="#ffffff", stroke_width=3, stroke_opacity=0.35
    )
    return d


def moray(ph):
    d = Drawing()
    c = "#5fa84a"
    k = ink(c)
    spine = [(x, 8 * math.sin(x / 32 - ph) * (0.3 + x / 160)) for x in range(160, -1, -16)]

    def half(x):  # half the body's width at x, as the tube below draws it
        t = 1 - x / 160
        return (geom.lerp(4, 30, 2 * t) if t < 0.5 else geom.lerp(30, 34, 2 * t - 1)) / 2

    ridge = [(x, y - half(x) - 1.5) for x, y in spine[1:-1]]
    d.path(tube(ridge, 3, 8), fill="#8fd16f", stroke=k, stroke_width=2.4)
    d.path(
        tube(spine, 4, 34, w_mid=30),
        fill=d.linear([(0, "#6fbf52"), (0.6, c), (1, "#d8e98a")]),
        stroke=k,
        stroke_width=3.2,
    )
    rnd = _rnd("moray")
    for x, y in spine[1:-2]:
        for _ in range(2):
            d.circle(x + rnd.uniform(-5, 5), y + rnd.uniform(-7, 4), rnd.uniform(1.6, 2.8), fill="#f3e36b")
    hx, hy = spine[-1]
    # an open mouth with small teeth
    d.blob(
        [(hx - 16, hy + 1), (hx + 2, hy - 1), (hx + 18, hy + 4), (hx + 2, hy + 12), (hx - 13, hy + 10)],
        corners=(0, 2),
        fill="#7a2233",
        stroke=k,
        stroke_width=2.4,
    )
    d.poly(
        [(hx - 11, hy + 1), (hx - 8.5, hy + 6), (hx - 6, hy + 1), (hx - 3.5, hy + 5.5), (hx - 1, hy + 0.5)],
        fill="#ffffff",
    )
    eye(d, hx, hy - 11, 7.5, look=(-0.4, 0), lid="#6fbf52")
    d.curve(
        [(hx + 4, hy - 11), (hx + 30, hy - 14), (hx + 56, hy - 8)], stroke="#ffffff", stroke_width=3, stroke_opacity=0.4
    )
    return d


def oarfish(ph):
    d = Drawing()
    k = "#2b3a52"
    spine = [(x, 9 * math.sin(x / 70 - ph) * (0.2 + x / 500)) for x in range(480, -1, -30)]
    ridge = [(x, y - 11) for x, y in spine]
    d.path(tube(ridge, 4, 12), fill="#ff4d5e", stroke="#8c1c2a", stroke_width=2.5)
    d.path(
        tube(spine, 3, 28, w_mid=26),
        fill=d.linear([(0, "#d8e2ee"), (0.5, "#aebfd3"), (1, "#eef3f8")]),
        stroke=k,
        stroke_width=3.5,
    )
    for x, y in spine[1:-1]:
        d.line([(x - 6, y - 2), (x + 4, y - 4)], stroke="#5d7390", stroke_width=2.2)
        d.line([(x + 6, y + 4), (x + 13, y + 3)], stroke="#5d7390", stroke_width=2.2)
    hx, hy = spine[-1]
    for i in range(5):
        a = -math.pi / 2 + 0.25 + i * 0.22
        pts = arc_points((hx + 6 + i * 3, hy - 11), a, 0.5 + 0.1 * math.sin(ph + i), 40 - i * 4, 4)
        d.path(tube(pts, 4, 1.5), fill="#ff4d5e", stroke="#8c1c2a", stroke_width=1.6)
    eye(d, hx + 2, hy - 3, 7, look=(-0.4, 0))
    d.curve([(hx - 12, hy + 5), (hx - 8, hy + 8), (hx - 3, hy + 7)], stroke=k, stroke_width=2)
    d.curve(
        [(hx + 20, hy - 9), (hx + 80, hy - 12), (hx + 140, hy - 8)],
        stroke="#ffffff",
        stroke_width=3.5,
        stroke_opacity=0.5,
    )
    return d


def anglerfish(ph):
    k = Kit(108, 86, "#5c3f72", "#8a6b99", "#6e4f85", peak=0.4, blunt=0.45, taper=1.0, tail=0.3, asym=-0.05)
    d = k.d
    sway = math.sin(ph)
    k.tail("round", 30, 26)
    k.top_fin(0.45, 0.7, 16, 0.4)
    k.bottom_fin(0.6, 0.78, 12, 0.3)
    k.body(0.7)
    # the huge mouth with its fangs
    mouth = [k.b.at(0.0, 0.52), k.b.at(0.2, 0.5), k.b.at(0.38, 0.58), k.b.at(0.22, 0.86), k.b.at(0.05, 0.85)]
    d.blob(mouth, corners=(0, 2), tension=0.8, fill="#3a1530", stroke=k.ink, stroke_width=3)
    for i in range(5):
        x, y = geom.lerp_pt(k.b.at(0.03, 0.53), k.b.at(0.33, 0.57), i / 4)
        d.poly([(x - 3, y), (x, y + 7 - i), (x + 3, y)], fill="#ffffff", stroke=k.ink, stroke_width=1)
        x, y = geom.lerp_pt(k.b.at(0.06, 0.83), k.b.at(0.28, 0.8), i / 4)
        d.poly([(x - 3, y), (x, y - 6 + i * 0.5), (x + 3, y)], fill="#ffffff", stroke=k.ink, stroke_width=1)
    k.eye(0.3, 0.32, 9, lid="#5c3f72")
    k.pectoral(0.55, 0.6, 18, 10, 0.5 + 0.3 * sway)
    # the glowing lure on its rod, swaying
    root = k.b.top(0.3)
    bulb = (root[0] - 28 + 6 * sway, root[1] - 22 + 3 * math.cos(ph))
    d.curve([root, (root[0] - 6, root[1] - 30), (bulb[0] + 6, bulb[1] - 8), bulb], stroke=k.ink, stroke_width=3.5)
    glow = 15 + 2.5 * math.cos(ph)
    d.circle(bulb[0], bulb[1], glow, fill=d.radial([(0, "#fff7a8", 0.9), (1, "#ffe34d", 0)]))
    d.circle(bulb[0], bulb[1], 6.5, fill="#fff59a", stroke="#a07800", stroke_width=2)
    d.circle(bulb[0] - 2, bulb[1] - 2, 2, fill="#ffffff")
    k.shine(0.35, 0.7, 0.12, 4, 0.3)
    return k.swim(ph, 3, pivot=0.75)
