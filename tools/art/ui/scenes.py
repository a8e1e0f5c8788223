"""Pictures of the cut scenes and the tutorial pages. They are put together from the sea's
own drawings (the whale, the squid's mantle, fish, coins, DNA) on backdrops of open water,
so a cut scene looks like a close-up of the game's sea."""
import math
import random

from sea import big, fish, items, squid
from sea import geom
from sea.draw import Drawing, darken, ink, lighten, sparkle

SQUID_PINK = squid.TIERS[2][0]
WATER_TOP, WATER_DEEP = "#1f7fb0", "#06223a"
OUTLINE = "#1d4f66"


def _box(w, h, r=0.0):
    if r <= 0:
        return f"M 0 0 L {w} 0 L {w} {h} L 0 {h} Z"
    return (f"M {r} 0 L {w - r} 0 Q {w} 0 {w} {r} L {w} {h - r} Q {w} {h} {w - r} {h} "
            f"L {r} {h} Q 0 {h} 0 {h - r} L 0 {r} Q 0 0 {r} 0 Z")


def _at(path, dx, dy):
    return geom.map_path(geom.parse(path), lambda p: (p[0] + dx, p[1] + dy))


def place(out, drawing, cx, cy, size, turn=0.0, mirror=False):
    """Adds `drawing` with its larger side `size` px, centred on (cx, cy)."""
    x0, y0, x1, y1 = drawing.bounds()
    s = size / max(x1 - x0, y1 - y0)
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2

    def f(p):
        x, y = (p[0] - mx) * s, (p[1] - my) * s
        if mirror:
            x = -x
        if turn:
            x, y = geom.rotate((x, y), turn, (0, 0))
        return (cx + x, cy + y)

    out.extend(drawing.mapped(f, s))


def _bubbles(d, rnd, n, x0, x1, y0, y1, r0=4, r1=14):
    for _ in range(n):
        r = rnd.uniform(r0, r1)
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        d.circle(x, y, r, fill="#ffffff", fill_opacity=0.12, stroke="#ffffff", stroke_width=2,
                 stroke_opacity=0.6)
        d.circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill="#ffffff", fill_opacity=0.7)


# --- backdrops -------------------------------------------------------------------------

def cut_deep():
    """Open water for the intro and the ending: light from the surface, deep below."""
    w, h = 540, 960
    d = Drawing()
    d.path(_box(w, h), fill=d.linear([(0, WATER_TOP), (0.55, "#0d4a72"), (1, WATER_DEEP)]))
    for x, spread in ((90, 60), (250, 90), (420, 70)):
        d.poly([(x - 20, 0), (x + 20, 0), (x + spread + 60, h * 0.75), (x + spread - 40, h * 0.75)],
               fill=d.linear([(0, "#ffffff", 0.1), (1, "#ffffff", 0)]))
    _bubbles(d, random.Random(7), 26, 10, w - 10, 40, h - 40)
    return d.svg(w, h)


def cut_burst():
    """Rays of light from the middle, for the level-ups and the egg."""
    w, h = 540, 960
    d = Drawing()
    d.path(_box(w, h), fill=d.radial([(0, "#3fb2d8"), (0.6, "#13577e"), (1, WATER_DEEP)],
                                      r=0.75))
    cx, cy = w / 2, h * 0.45
    for i in range(18):
        a0 = i * 2 * math.pi / 18
        a1 = a0 + math.pi / 30
        far = 900
        d.poly([(cx, cy), (cx + far * math.cos(a0), cy + far * math.sin(a0)),
                (cx + far * math.cos(a1), cy + far * math.sin(a1))],
               fill="#fff2b0", fill_opacity=0.16)
    d.circle(cx, cy, 200, fill=d.radial([(0, "#fff6c8", 0.55), (1, "#fff6c8", 0)]))
    rnd = random.Random(11)
    for _ in range(14):
        sparkle(d, rnd.uniform(30, w - 30), rnd.uniform(60, h - 60), rnd.uniform(8, 16))
    _bubbles(d, random.Random(5), 12, 10, w - 10, 40, h - 40, 4, 10)
    return d.svg(w, h)


# --- cut scene pictures -------------------------------------------------------------------

def cut_whale():
    w, h = 960, 560
    d = Drawing()
    place(d, big.whale(0), 500, 290, 900)
    _bubbles(d, random.Random(3), 9, 20, 160, 120, 420, 6, 18)
    return d.svg(w, h)


def _daze(d, cx, cy, r):
    """Stars circling over a dazed head."""
    d.ellipse(cx, cy, r, r * 0.32, fill="none", stroke="#fff6b0", stroke_width=5,
              stroke_opacity=0.8)
    for i in range(4):
        a = i * math.pi / 2 + 0.4
        sparkle(d, cx + r * math.cos(a), cy + r * 0.32 * math.sin(a), 16, "#ffe066")


def cut_whale_end():
    """The whale beaten: dazed, with the squid (crowned, its last tier) on its back."""
    w, h = 960, 640
    d = Drawing()
    place(d, big.whale(0), 480, 400, 880)
    _daze(d, 270, 250, 110)
    place(d, squid.body(5), 600, 205, 220)
    rnd = random.Random(9)
    for _ in range(10):
        sparkle(d, rnd.uniform(40, w - 40), rnd.uniform(20, 200), rnd.uniform(10, 18))
    return d.svg(w, h)


def _egg(d, cx, cy, rx, ry, baby=True):
    shell = [(cx + rx * math.sin(a) * (1 - 0.12 * math.cos(a)),
              cy - ry * math.cos(a)) for a in (i * 2 * math.pi / 24 for i in range(24))]
    d.blob(shell, fill=d.linear([(0, "#fffaf0"), (0.6, "#ffe0c8"), (1, "#f4b892")]),
           stroke=ink("#f4b892"), stroke_width=max(3.0, rx * 0.05))
    if baby:
        place(d, squid.body(1), cx, cy + ry * 0.1, ry * 1.0)
        d.blob(shell, fill="#ffffff", fill_opacity=0.35)
    for u, v, r in ((-0.5, -0.45, 0.1), (0.45, -0.2, 0.08), (-0.3, 0.55, 0.07), (0.5, 0.5, 0.09)):
        d.circle(cx + u * rx, cy + v * ry, r * rx, fill="#ff9fb8", fill_opacity=0.55)
    d.curve([(cx - rx * 0.5, cy - ry * 0.65), (cx - rx * 0.25, cy - ry * 0.78),
             (cx - rx * 0.1, cy - ry * 0.62)], stroke="#ffffff", stroke_width=rx * 0.08,
            stroke_opacity=0.8)


def cut_egg():
    w, h = 440, 540
    d = Drawing()
    d.circle(w / 2, h / 2, 210, fill=d.radial([(0, "#fff6c8", 0.7), (1, "#fff6c8", 0)]))
    _egg(d, w / 2, h / 2 + 10, 150, 200)
    for x, y, r in ((60, 90, 18), (380, 120, 14), (70, 430, 12), (370, 450, 20)):
        sparkle(d, x, y, r)
    return d.svg(w, h)


def cut_leg_left():
    return _leg(False)


def cut_leg_right():
    return _leg(True)


def _leg(mirror):
    """A long tentacle curling at its tip, drawn up to down; the right one is mirrored."""
    w, h = 360, 720
    d = Drawing()
    pts = [(100, 20), (150, 190), (140, 360), (110, 500), (160, 640), (260, 660), (290, 560),
           (240, 520)]
    line = pts
    body = d.linear([(0, lighten(SQUID_PINK, 0.2)), (1, darken(SQUID_PINK, 0.15))], 0, 0, 1, 0)
    from sea.kit import tube  # noqa: E402  (only the legs need it)
    d.path(tube(_densify(line, 8), 90, 24), fill=body, stroke=ink(SQUID_PINK), stroke_width=6)
    for i, (x, y) in enumerate(_densify(line, 2)[1:-3]):
        r = 13 - i * 0.7
        if r > 4:
            d.circle(x + 16, y, r, fill="#ffd6e2", stroke=ink(SQUID_PINK), stroke_width=2.5)
    if mirror:
        d = d.mapped(lambda p: (w - p[0], p[1]))
    return d.svg(w, h)


def _densify(points, n):
    """A smooth centre line through the points (Catmull-Rom), n samples a stretch."""
    pts = [points[0], *points, points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for k in range(n):
            t = k / n
            out.append(tuple(0.5 * (2 * p1[j] + (p2[j] - p0[j]) * t
                                    + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t * t
                                    + (3 * p1[j] - p0[j] - 3 * p2[j] + p3[j]) * t ** 3)
                             for j in (0, 1)))
    out.append(points[-1])
    return out


# The level-up squid and the parts it grows share one canvas, so they line up.
SQ_W, SQ_H = 720, 960
SQ_CX, SQ_CY, SQ_SIZE = 360, 380, 520


def _squid_box():
    x0, y0, x1, y1 = squid.body(3).bounds()
    s = SQ_SIZE / max(x1 - x0, y1 - y0)
    return (SQ_CX - (x1 - x0) * s / 2, SQ_CY - (y1 - y0) * s / 2,
            SQ_CX + (x1 - x0) * s / 2, SQ_CY + (y1 - y0) * s / 2)


def cut_squid():
    d = Drawing()
    place(d, squid.body(3), SQ_CX, SQ_CY, SQ_SIZE)
    return d.svg(SQ_W, SQ_H)


def cut_squid_legs():
    from sea.kit import tube  # noqa: E402
    x0, y0, x1, y1 = _squid_box()
    d = Drawing()
    fill = d.linear([(0, SQUID_PINK), (1, darken(SQUID_PINK, 0.2))])
    for i in range(8):
        t = (i + 0.5) / 8
        root = (x0 + (x1 - x0) * (0.2 + 0.6 * t), y1 - 40)
        lean = (t - 0.5) * 2.2
        curl = 18 if i % 2 else -18
        pts = [root, (root[0] + lean * 60 + curl * 0.5, root[1] + 120),
               (root[0] + lean * 110 - curl, root[1] + 240),
               (root[0] + lean * 160 + curl * 0.6, SQ_H - 50)]
        d.path(tube(_densify(pts, 5), 46, 18), fill=fill, stroke=ink(SQUID_PINK), stroke_width=5)
    return d.svg(SQ_W, SQ_H)


def cut_squid_scar():
    x0, y0, x1, y1 = _squid_box()
    d = Drawing()
    cx, cy = x0 + (x1 - x0) * 0.38, y0 + (y1 - y0) * 0.36
    # A sore reddish patch round the scar, so it reads from afar.
    d.circle(cx, cy + 10, 120, fill=d.radial([(0, "#ff6f91", 0.35), (1, "#ff6f91", 0)]))
    pts = [(cx - 90, cy - 70), (cx - 25, cy - 15), (cx + 35, cy + 35), (cx + 100, cy + 95)]
    d.curve(pts, stroke="#8c1f45", stroke_width=22)
    d.curve(pts, stroke="#e5537e", stroke_width=12)
    for i in range(1, 4):
        x = pts[0][0] + (pts[-1][0] - pts[0][0]) * i / 4
        y = pts[0][1] + (pts[-1][1] - pts[0][1]) * i / 4
        d.line([(x - 22, y + 20), (x + 22, y - 20)], stroke="#fff0f4", stroke_width=7)
    return d.svg(SQ_W, SQ_H)


def cut_squid_ear():
    """Round ear-like flaps on either side of the mantle's tip."""
    x0, y0, x1, y1 = _squid_box()
    d = Drawing()
    for side in (-1, 1):
        cx = SQ_CX + side * (x1 - x0) * 0.36
        cy = y0 + (y1 - y0) * 0.22
        d.ellipse(cx, cy, 70, 95, rot=side * 0.5,
                  fill=d.radial([(0, lighten(SQUID_PINK, 0.4)), (1, SQUID_PINK)]),
                  stroke=ink(SQUID_PINK), stroke_width=7)
        d.ellipse(cx, cy + 10, 36, 55, rot=side * 0.5, fill="#ffd6e2")
    return d.svg(SQ_W, SQ_H)


def cut_squid_ring():
    """A golden halo over the squid's tip."""
    x0, y0, x1, y1 = _squid_box()
    d = Drawing()
    cy = max(60, y0 - 10)
    d.ellipse(SQ_CX, cy, 250, 110, fill=d.radial([(0, "#fff6b0", 0.55), (1, "#fff6b0", 0)]))
    d.ellipse(SQ_CX, cy, 170, 46, fill="none", stroke="#8a5a00", stroke_width=30)
    d.ellipse(SQ_CX, cy, 170, 46, fill="none", stroke="#ffd23f", stroke_width=20)
    d.ellipse(SQ_CX - 40, cy - 30, 60, 8, fill="#fff6b0", fill_opacity=0.9)
    for x, y in ((SQ_CX - 200, cy - 20), (SQ_CX + 205, cy + 10)):
        sparkle(d, x, y, 22)
    return d.svg(SQ_W, SQ_H)


def cut_squid_muscle():
    """Two strong arms flexed beside the mantle, a bulging muscle on each."""
    from sea.kit import tube  # noqa: E402
    x0, y0, x1, y1 = _squid_box()
    d = Drawing()
    fill = d.linear([(0, lighten(SQUID_PINK, 0.15)), (1, darken(SQUID_PINK, 0.15))])
    for side in (-1, 1):
        sx = SQ_CX + side * (x1 - x0) * 0.36
        sy = y0 + (y1 - y0) * 0.72
        elbow = (sx + side * 130, sy + 30)
        fist = (sx + side * 160, sy - 140)
        d.path(tube(_densify([(sx, sy), elbow], 6), 78, 64), fill=fill, stroke=ink(SQUID_PINK),
               stroke_width=7)
        d.path(tube(_densify([elbow, fist], 6), 64, 54), fill=fill, stroke=ink(SQUID_PINK),
               stroke_width=7)
        d.circle(*elbow, 34, fill=SQUID_PINK)
        bulge = (sx + side * 80, sy - 14)
        d.ellipse(*bulge, 62, 46, rot=side * -0.25,
                  fill=d.radial([(0, lighten(SQUID_PINK, 0.5)), (1, SQUID_PINK)], 0.4, 0.35, 0.7),
                  stroke=ink(SQUID_PINK), stroke_width=7)
        d.curve([(bulge[0] - side * 30, bulge[1] - 22), (bulge[0], bulge[1] - 34),
                 (bulge[0] + side * 28, bulge[1] - 24)], stroke="#ffffff", stroke_width=7,
                stroke_opacity=0.7)
        d.circle(*fist, 44, fill=d.radial([(0, lighten(SQUID_PINK, 0.35)), (1, SQUID_PINK)]),
                 stroke=ink(SQUID_PINK), stroke_width=7)
    return d.svg(SQ_W, SQ_H)


# --- tutorial pages ---------------------------------------------------------------------

TW, TH = 760, 560


def _page():
    d = Drawing()
    d.path(_at(_box(TW - 12, TH - 12, 48), 6, 6),
           fill=d.linear([(0, "#bfeaf8"), (0.6, "#5fb8da"), (1, "#2f86b4")]),
           stroke=OUTLINE, stroke_width=8)
    _bubbles(d, random.Random(TW), 8, 40, TW - 40, 40, TH - 40, 4, 10)
    return d


def _arrow(d, pts, colour="#ffffff", width=12):
    d.curve(pts, stroke=NIGHT, stroke_width=width + 8)
    d.curve(pts, stroke=colour, stroke_width=width)
    (ax, ay), (bx, by) = pts[-2], pts[-1]
    a = math.atan2(by - ay, bx - ax)
    head = [(bx + 34 * math.cos(a), by + 34 * math.sin(a)),
            (bx + 26 * math.cos(a + 2.2), by + 26 * math.sin(a + 2.2)),
            (bx + 26 * math.cos(a - 2.2), by + 26 * math.sin(a - 2.2))]
    d.poly(head, fill=colour, stroke=NIGHT, stroke_width=5)


NIGHT = "#0b2a3a"


def _touch(d, x, y):
    d.circle(x, y, 64, fill="#ffffff", fill_opacity=0.25, stroke="#ffffff", stroke_width=6)
    d.circle(x, y, 26, fill="#ffffff", stroke=NIGHT, stroke_width=4)


def tuto_steer():
    d = _page()
    _touch(d, 190, 400)
    _arrow(d, [(250, 380), (360, 330), (440, 270)])
    place(d, squid.body(1), 560, 220, 230, turn=0.7)
    return d.svg(TW, TH)


def tuto_grab():
    from sea.kit import tube  # noqa: E402
    d = _page()
    pink = squid.TIERS[0][0]
    reach = [(250, 300), (360, 350), (460, 330), (540, 300)]
    d.path(tube(_densify(reach, 6), 34, 20), fill=pink, stroke=ink(pink), stroke_width=5)
    place(d, squid.body(1), 180, 290, 240, turn=-math.pi / 2)
    place(d, fish.sardine(0), 610, 290, 180)
    sparkle(d, 560, 220, 20)
    return d.svg(TW, TH)


def tuto_grow():
    d = _page()
    place(d, squid.body(1), 170, 330, 150)
    _arrow(d, [(260, 320), (330, 300), (380, 300)])
    place(d, squid.body(2), 560, 280, 330)
    for x, y in ((430, 120), (690, 150), (700, 430)):
        sparkle(d, x, y, 22)
    return d.svg(TW, TH)


def tuto_coin():
    d = _page()
    place(d, squid.body(1), 180, 300, 240, turn=-math.pi / 2)
    coin = items.coin()
    for x, y, s in ((430, 330, 120), (560, 250, 140), (660, 380, 110), (520, 430, 90)):
        place(d, coin, x, y, s)
    sparkle(d, 600, 150, 24)
    return d.svg(TW, TH)


def tuto_book():
    d = _page()
    cx, cy = TW / 2, TH / 2 + 10
    cover = "#2f6fa8"
    d.path(_at(_box(560, 380, 40), cx - 280, cy - 190), fill=cover, stroke=ink(cover),
           stroke_width=8)
    for side in (-1, 1):
        x = cx - 250 if side < 0 else cx + 10
        d.path(_at(_box(240, 330, 24), x, cy - 165), fill="#fffaf0", stroke="#c8b89a",
               stroke_width=4)
    place(d, fish.clownfish(0), cx - 130, cy - 40, 160)
    place(d, fish.s_goldfish(0), cx + 130, cy - 40, 160)
    for x in (cx - 130, cx + 130):
        d.path(_at(_box(150, 44, 22), x - 75, cy + 70), fill="#ff9a3c", stroke="#8a3d0c",
               stroke_width=4)
    place(d, items.coin(), cx - 175, cy + 92, 40)
    place(d, items.coin(), cx + 85, cy + 92, 40)
    return d.svg(TW, TH)


def tuto_dna():
    d = _page()
    place(d, items.gene(), TW / 2, 220, 300)
    x0, y, w, h = 150, 400, 460, 64
    d.path(_at(_box(w, h, 32), x0, y), fill="#1d4f66", stroke=NIGHT, stroke_width=4)
    d.path(_at(_box(w - 12, h - 12, 26), x0 + 6, y + 6),
           fill=d.linear([(0, "#ffa8e0"), (0.6, "#c24cff"), (1, "#8a2cc0")]))
    sparkle(d, x0 + w + 40, y + h / 2, 34, "#ffe066")
    return d.svg(TW, TH)


def tuto_breed():
    d = _page()
    place(d, squid.body(1), 150, 300, 190)
    _arrow(d, [(230, 300), (270, 290), (300, 290)])
    _egg(d, 400, 290, 80, 108, baby=False)
    _arrow(d, [(500, 290), (530, 290), (560, 290)])
    place(d, squid.body(2), 650, 280, 230)
    return d.svg(TW, TH)


SCENES = {
    "cut_deep": cut_deep, "cut_burst": cut_burst, "cut_whale": cut_whale,
    "cut_whale_end": cut_whale_end, "cut_egg": cut_egg, "cut_leg_left": cut_leg_left,
    "cut_leg_right": cut_leg_right, "cut_squid": cut_squid, "cut_squid_legs": cut_squid_legs,
    "cut_squid_scar": cut_squid_scar, "cut_squid_ear": cut_squid_ear,
    "cut_squid_ring": cut_squid_ring, "cut_squid_muscle": cut_squid_muscle,
    "tuto_steer": tuto_steer, "tuto_grab": tuto_grab, "tuto_grow": tuto_grow,
    "tuto_coin": tuto_coin, "tuto_book": tuto_book, "tuto_dna": tuto_dna,
    "tuto_breed": tuto_breed,
}
