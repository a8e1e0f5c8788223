"""The squid: its mantle for each growth tier (bigger and more decorated as it grows),
tentacle links and tips, the short legs, the mouth and the boost aura."""
import math

from . import geom
from .draw import Drawing, ink, lighten, darken, eye, blush, sparkle

# (body colour, mantle height px, tentacle link diameter px) from tier 1 to tier 5
TIERS = [
    ("#ff86a8", 120, 30),
    ("#ff6f96", 155, 35),
    ("#f45a93", 190, 40),
    ("#d957b4", 225, 45),
    ("#9a5cf0", 260, 50),
]
GOLD = "#ffcc33"


# The flap frame: how far the mantle shortens towards its eyes and bulges out, how far
# each fin lifts about its upper root (radians) and how much it narrows as it turns. The
# fins narrow enough that the frame stays on the rest pose's canvas.
SQUASH = 0.07
BULGE = 0.035
FIN_LIFT = 0.3
FIN_NARROW = 0.25


def body(tier, flap=0.0):
    """The mantle of a tier. flap 0 is the rest pose; flap 1 the mantle squeezed shorter
    and wider with the fins lifted, the second frame of its swim."""
    colour, h, _ = TIERS[tier - 1]
    w = h * 0.74
    top, bottom = -h / 2, h / 2
    fins = _fins(tier)
    if flap:
        fins = fins.mapped(lambda p: _fin_lift(p, w, top, h, flap))
    d = Drawing()
    d.extend(fins)
    _mantle(d, tier)
    if not flap:
        return d

    def squash(p):
        # the tip comes down towards the eyes and the middle bulges out
        x, y = p
        t = min(max((bottom - y) / h, 0.0), 1.0)  # 0 at the bottom edge, 1 at the tip
        return (x * (1 + BULGE * flap * math.sin(math.pi * t)), bottom - (bottom - y) * (1 - SQUASH * flap))

    return d.mapped(squash)


def _fin_lift(p, w, top, h, flap):
    """Lifts a fin about its upper root; every point of a fin lies on its own side of x = 0."""
    side = 1 if p[0] > 0 else -1
    root = (side * w * 0.12, top + h * 0.06)
    x = root[0] + (p[0] - root[0]) * (1 - FIN_NARROW * flap)
    return geom.rotate((x, p[1]), -side * FIN_LIFT * flap, root)


def _fins(tier):
    colour, h, _ = TIERS[tier - 1]
    d = Drawing()
    k = ink(colour)
    w = h * 0.74
    sw = 3.5 if h < 150 else 4 if h < 200 else 5
    top, bottom = -h / 2, h / 2
    # the two side fins near the tip, larger each tier
    fin_w = w * (0.14 + 0.035 * tier)
    fin_y = top + h * 0.12
    fin_fill = d.linear([(0, lighten(colour, 0.3)), (1, colour)], 1, 0, 0, 0)
    for side in (-1, 1):
        base_a = (side * w * 0.12, top + h * 0.06)
        base_b = (side * w * 0.36, top + h * 0.42)
        tip = (side * (w * 0.3 + fin_w), fin_y + h * 0.14)
        pts = [
            base_a,
            (side * (w * 0.22 + fin_w * 0.6), fin_y - h * 0.03),
            tip,
            (side * (w * 0.3 + fin_w * 0.6), fin_y + h * 0.26),
            base_b,
        ]
        d.blob(pts, corners=(0, 4), fill=fin_fill, stroke=k, stroke_width=sw)
        if tier >= 3:
            for j in range(tier - 1):
                t = (j + 1) / tier
                a = geom.lerp_pt(base_a, base_b, 0.15 + 0.7 * t)
                b = geom.lerp_pt(pts[1], pts[3], t)
                b = geom.lerp_pt(a, b, 0.75)
                d.line([a, b], stroke=darken(colour, 0.12), stroke_width=sw * 0.7, stroke_opacity=0.6)
        if tier == 5:
            d.curve([pts[1], tip, pts[3]], stroke=GOLD, stroke_width=sw * 0.9)
    return d


def _mantle(d, tier):
    """The mantle with its markings, eyes and shine, drawn over the fins."""
    colour, h, _ = TIERS[tier - 1]
    k = ink(colour)
    w = h * 0.74
    sw = 3.5 if h < 150 else 4 if h < 200 else 5
    top, bottom = -h / 2, h / 2
    mantle = [
        (0, top),
        (w * 0.3, top + h * 0.22),
        (w * 0.48, top + h * 0.6),
        (w * 0.42, bottom - h * 0.08),
        (0, bottom),
        (-w * 0.42, bottom - h * 0.08),
        (-w * 0.48, top + h * 0.6),
        (-w * 0.3, top + h * 0.22),
    ]
    d.blob(
        mantle,
        corners=(0,),
        fill=d.linear([(0, lighten(colour, 0.3)), (0.6, colour), (1, darken(colour, 0.12))], 0, 0, 1, 0.3),
        stroke=k,
        stroke_width=sw,
    )
    # markings that build up tier by tier
    if tier >= 2:
        spots = [(-0.12, 0.2, 0.05), (0.1, 0.3, 0.04), (-0.2, 0.42, 0.035), (0.22, 0.48, 0.03)]
        for x, y, r in spots[: 2 + tier // 2]:
            d.circle(x * w, top + y * h, r * w, fill=lighten(colour, 0.45), fill_opacity=0.85)
    if tier >= 3:
        # a band of chevrons across the mantle
        y0 = top + h * 0.55
        for i in range(-2, 3):
            x = i * w * 0.16
            d.line(
                [(x - w * 0.06, y0 - h * 0.02), (x, y0 + h * 0.02), (x + w * 0.06, y0 - h * 0.02)],
                stroke=darken(colour, 0.15) if tier < 5 else GOLD,
                stroke_width=sw * 0.8,
            )
    if tier >= 4:
        for side in (-1, 1):
            x, y = side * w * 0.3, top + h * 0.36
            d.blob(geom.star_points(x, y, w * 0.05, w * 0.022, 4), fill="#ffffff", fill_opacity=0.8)
    if tier == 5:
        # a golden crown at the tip with a gem
        cw = w * 0.26
        cy = top + h * 0.2
        crown = [
            (-cw, cy),
            (-cw, cy - h * 0.08),
            (-cw * 0.5, cy - h * 0.03),
            (0, cy - h * 0.12),
            (cw * 0.5, cy - h * 0.03),
            (cw, cy - h * 0.08),
            (cw, cy),
        ]
        d.poly(crown, fill=d.linear([(0, "#fff1a0"), (1, "#f2a900")]), stroke="#8a5a00", stroke_width=sw * 0.8)
        d.circle(0, cy - h * 0.03, w * 0.045, fill="#4fd6ff", stroke="#1d5f99", stroke_width=sw * 0.5)
        d.circle(-w * 0.015, cy - h * 0.04, w * 0.015, fill="#ffffff")
        sparkle(d, -w * 0.5, top + h * 0.08, w * 0.07)
        sparkle(d, w * 0.52, top + h * 0.75, w * 0.055)
    # the big eyes low on the mantle
    er = w * (0.15 + 0.005 * tier)
    ey = bottom - h * 0.25
    for side in (-1, 1):
        eye(d, side * w * 0.2, ey, er, look=(0, 0.2), sw=sw * 0.8, iris="#2d1b4e" if tier < 5 else "#5b2ca0")
        d.circle(side * w * 0.2 + er * 0.3, ey + er * 0.35, er * 0.12, fill="#ffffff")
    if tier >= 2:
        blush(d, -w * 0.36, ey + er * 0.9, er * 0.45)
        blush(d, w * 0.36, ey + er * 0.9, er * 0.45)
    d.curve(
        [(-w * 0.28, top + h * 0.5), (-w * 0.22, top + h * 0.3), (-w * 0.08, top + h * 0.13)],
        stroke="#ffffff",
        stroke_width=sw * 1.6,
        stroke_opacity=0.45,
    )
    return d


def leg_unit(tier):
    colour, _, size = TIERS[tier - 1]
    return _link(colour, size)


def _link(colour, size):
    d = Drawing()
    r = size / 2 - 2
    d.circle(
        0,
        0,
        r,
        fill=d.radial([(0, lighten(colour, 0.35)), (1, colour)], 0.38, 0.35, 0.7),
        stroke=ink(colour),
        stroke_width=2.5 if size < 40 else 3,
    )
    d.circle(-r * 0.32, -r * 0.35, r * 0.22, fill="#ffffff", fill_opacity=0.5)
    return d


def leg_end(tier):
    """The tentacle tip, drawn pointing down (the link before it joins at the top), with
    a pad of suckers on its face."""
    colour, _, size = TIERS[tier - 1]
    d = Drawing()
    k = ink(colour)
    w, h = size * 1.3, size * 1.55
    sw = 2.5 if size < 40 else 3
    pts = [
        (0, -h / 2),
        (w * 0.32, -h * 0.3),
        (w / 2, h * 0.12),
        (w * 0.3, h * 0.45),
        (0, h / 2),
        (-w * 0.3, h * 0.45),
        (-w / 2, h * 0.12),
        (-w * 0.32, -h * 0.3),
    ]
    d.blob(pts, fill=d.radial([(0, lighten(colour, 0.3)), (1, colour)], 0.4, 0.4, 0.7), stroke=k, stroke_width=sw)
    d.ellipse(
        0, h * 0.14, w * 0.3, h * 0.26, fill=lighten(colour, 0.55), stroke=darken(colour, 0.1), stroke_width=sw * 0.6
    )
    for x, y, r in ((0, h * 0.02, 0.09), (-w * 0.12, h * 0.2, 0.075), (w * 0.12, h * 0.2, 0.075), (0, h * 0.32, 0.06)):
        d.circle(x, y, r * w, fill="#ffffff", stroke=darken(colour, 0.15), stroke_width=sw * 0.5)
    if tier == 5:
        d.circle(0, -h * 0.26, w * 0.08, fill=GOLD, stroke="#8a5a00", stroke_width=1.5)
    return d


def mouth():
    d = Drawing()
    d.ellipse(0, 0, 13, 10, fill="#8c1f3f", stroke="#4a0f22", stroke_width=3)
    d.ellipse(0, 4, 7, 4, fill="#ff7a9c")
    d.ellipse(-4, -4, 3, 2, fill="#ffffff", fill_opacity=0.5)
    return d


def aura():
    d = Drawing()
    d.circle(
        0,
        0,
        148,
        fill=d.radial(
            [
                (0, "#fff6c0", 0),
                (0.55, "#fff6c0", 0.08),
                (0.8, "#ffe066", 0.55),
                (0.9, "#ffd23f", 0.35),
                (1, "#ffd23f", 0),
            ]
        ),
    )
    d.circle(0, 0, 118, stroke="#fffbe0", stroke_width=3, stroke_opacity=0.55)
    for i in range(8):
        a = math.pi * i / 4 + 0.3
        sparkle(d, 128 * math.cos(a), 128 * math.sin(a), 7 if i % 2 else 10, "#fffbe0")
    return d


def body_frames():
    """(stem, frames): the two flap frames of each tier's mantle, rest pose first."""
    return [(f"squid{tier}", [body(tier), body(tier, 1.0)]) for tier in range(1, 6)]


def parts():
    out = []
    for tier in range(1, 6):
        out.append((f"body_tier{tier}", body(tier)))
        out.append((f"leg_unit_tier{tier}", leg_unit(tier)))
        out.append((f"leg_end_tier{tier}", leg_end(tier)))
    out.append(("short_leg_unit", _link("#ff9bb6", 22)))
    out.append(("mouth", mouth()))
    out.append(("aura", aura()))
    return out
