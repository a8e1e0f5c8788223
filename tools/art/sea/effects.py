"""Effects and signs drawn over the sea: the off-screen target arrow and its backing, the
water streaks behind a swimming squid and the squid's ink puff. Each drawing is centred
on the origin; sea_art.py places it on its fixed canvas."""
import math
import random

from . import geom
from .draw import Drawing, INK, ink
from .kit import tube

INDICATOR_SIZE = 76
FLOW_SIZE = (200, 80)
INK_SIZE = 120
FRAMES = 3

ARROW = "#ff9a2e"
HEAD_R = 22  # the ring's outer radius; the arrow's pivot is its centre
TIP_X = 34  # how far right of the pivot the point reaches
DISC_R = 15  # the light disc a fish icon sits on


def _pin(r, tip):
    """A round head at the origin running out into a point on the right."""
    a = math.acos(r / tip)
    start = (r * math.cos(a), -r * math.sin(a))
    return [("M", [(tip, 0.0)]), ("L", [start])] + geom.arc(0, 0, r, -a, -(2 * math.pi - a)) + [("Z", [])]


def indicator():
    """The arrow pointing right, turned towards its fish by the game; the fish's icon sits
    on the disc in its head, over the pivot."""
    d = Drawing()
    k = ink(ARROW)
    d.path(
        _pin(HEAD_R, TIP_X),
        fill=d.linear([(0, "#ffc266"), (1, "#f27414")], 0, 0, 0.4, 1),
        stroke=k,
        stroke_width=3,
    )
    d.curve([(TIP_X - 12, -5), (TIP_X - 5, -1.5)], stroke="#ffffff", stroke_width=2.5, stroke_opacity=0.7)
    d.circle(0, 0, DISC_R, fill=d.radial([(0, "#ffffff"), (1, "#dff1ff")], 0.4, 0.35, 0.65), stroke=k, stroke_width=2)
    d.curve(
        [(-HEAD_R + 3.5, -5), (-HEAD_R + 7.5, -13.5), (-9, -HEAD_R + 3.5)],
        stroke="#ffffff",
        stroke_width=2.5,
        stroke_opacity=0.75,
    )
    return d


def indicator_bg():
    """A soft dark halo of the arrow's outline, drawn under it so it reads on bright water."""
    d = Drawing()
    d.path(_pin(HEAD_R + 5, TIP_X + 3.5), fill=INK, fill_opacity=0.18)
    d.path(_pin(HEAD_R + 2.5, TIP_X + 1.5), fill=INK, fill_opacity=0.25)
    return d


WHITE = "#ffffff"

# lanes of streaks: (y, spacing along x, length, thickness, opacity, wave height)
FLOW_LANES = [
    (-26, 110, 70, 5, 0.5, 2.0),
    (-10, 80, 92, 7, 0.65, 3.0),
    (6, 120, 110, 8, 0.7, 2.5),
    (22, 90, 64, 5, 0.55, 2.0),
]


def flow(frame):
    """Soft white streaks of water running along x; from frame to frame they slide towards
    +x by a third of their spacing, so playing 0, 1, 2, 0, ... shows the water streaming
    past, behind a creature that swims to the left. They fade towards the canvas ends."""
    d = Drawing()
    w = FLOW_SIZE[0]
    for lane, (y, gap, length, thick, opacity, wave) in enumerate(FLOW_LANES):
        shift = (lane * 37 + gap * frame / FRAMES) % gap
        x = -w / 2 - gap + shift
        while x < w / 2 + gap:
            fade = math.sin(math.pi * min(max((x + w / 2) / w, 0.0), 1.0))
            span = length * (0.45 + 0.55 * fade)
            x0, x1 = max(x - span / 2, -w / 2 + 3), min(x + span / 2, w / 2 - 3)
            if fade > 0.15 and x1 - x0 > 12:
                xs = [geom.lerp(x0, x1, i / 8) for i in range(9)]
                pts = [(px, y + wave * math.sin(2 * math.pi * (px / gap + lane / 4))) for px in xs]
                o = round(opacity * fade, 2)
                stops = [(0, WHITE, 0), (0.3, WHITE, o), (0.7, WHITE, round(o * 0.6, 2)), (1, WHITE, 0)]
                fill = d.linear(stops, 0, 0, 1, 0)  # brightest towards the leading (left) end
                d.path(tube(pts, 0.6, 0.6, cap=False, w_mid=thick * (0.6 + 0.4 * fade)), fill=fill)
            x += gap
    # a few tiny bubbles caught in the stream
    for bx, by, r in ((-60, -18, 2.5), (18, 14, 2), (70, -4, 3)):
        x = (bx + w / FRAMES * frame + w / 2) % w - w / 2
        fade = math.sin(math.pi * (x + w / 2) / w)
        if fade > 0.2:
            d.circle(x, by, r, stroke="#ffffff", stroke_width=1.2, stroke_opacity=round(0.7 * fade, 2))
    return d


def _puff(cx, cy, r, bumps, rot=0.0, squash=0.9):
    """A cloud outline: round lobes bulging out between sharp dips, one lobe per bump
    (each bump scales the radius of the dip before it)."""
    n = len(bumps)
    dips = []
    for i, b in enumerate(bumps):
        a = rot + 2 * math.pi * i / n
        dips.append((cx + math.cos(a) * r * b, cy + math.sin(a) * r * b * squash))
    segs = [("M", [dips[0]])]
    for i in range(n):
        p, q = dips[i], dips[(i + 1) % n]
        mx, my = (p[0] + q[0]) / 2 - cx, (p[1] + q[1]) / 2 - cy
        ln = math.hypot(mx, my) or 1.0
        nx, ny = mx / ln, my / ln
        c = math.dist(p, q) * 0.62
        tx, ty = (q[0] - p[0]) * 0.08, (q[1] - p[1]) * 0.08
        segs.append(("C", [(p[0] + nx * c - tx, p[1] + ny * c - ty), (q[0] + nx * c + tx, q[1] + ny * c + ty), q]))
    return segs + [("Z", [])]


INK_CLOUD = "#1d1633"
INK_CORE = "#0a0716"


def ink_cloud(frame):
    """A puff of ink that billows out: frame 0 dense and small, frame 2 widest and thinnest,
    with lobes budding off and drops flung out. The same lobes grow from frame to frame."""
    d = Drawing()
    rnd = random.Random(905)
    grow = 1 + 0.2 * frame
    fade = 1 - 0.22 * frame
    r = 24 * grow

    def op(v):
        return round(v * fade, 2)

    bumps = [rnd.uniform(0.85, 1.08) for _ in range(9)]
    # lobes that bud off as it spreads, behind the main cloud
    for i, a in enumerate((0.5, 2.3, 3.9, 5.3)):
        if frame == 0 and i % 2:
            continue
        dist = r * (0.95 + 0.12 * frame)
        lr = (9 + 2 * (i % 2)) * (0.75 + 0.3 * frame)
        x, y = math.cos(a) * dist, math.sin(a) * dist * 0.9
        d.path(
            _puff(x, y, lr, [rnd.uniform(0.85, 1.05) for _ in range(5)], a),
            fill=d.radial([(0, INK_CLOUD, op(0.65)), (1, INK_CLOUD, op(0.4))]),
        )
    d.path(
        _puff(0, 0, r, bumps, 0.2),
        fill=d.radial([(0, INK_CLOUD, op(0.9)), (0.7, INK_CLOUD, op(0.75)), (1, INK_CLOUD, op(0.55))]),
        stroke=INK_CLOUD,
        stroke_width=2,
        stroke_opacity=op(0.3),
    )
    # soft dark cores and a pale rim light give it some body
    for x, y, s in ((-8, 4, 0.55), (9, -5, 0.45)):
        d.circle(x * grow, y * grow, s * r, fill=d.radial([(0, INK_CORE, op(0.55)), (1, INK_CORE, 0)]))
    d.curve(
        [(-r * 0.75, -r * 0.3), (-r * 0.45, -r * 0.75), (r * 0.1, -r * 0.92)],
        stroke="#6a5a9e",
        stroke_width=4 + frame,
        stroke_opacity=op(0.28),
    )
    for i in range(6 + 2 * frame):
        a = rnd.uniform(0, 2 * math.pi)
        dist = r * rnd.uniform(1.35, 1.55) + 3 * frame
        x, y = math.cos(a) * dist, math.sin(a) * dist * 0.9
        d.circle(x, y, rnd.uniform(1.8, 3.2), fill=INK_CLOUD, fill_opacity=op(0.6))
    return d


def fixed():
    """(folder, name, width, height, drawing centred on the origin)."""
    out = [
        ("UI", "indicator", INDICATOR_SIZE, INDICATOR_SIZE, indicator()),
        ("UI", "indicator_bg", INDICATOR_SIZE, INDICATOR_SIZE, indicator_bg()),
    ]
    out += [("Effect", f"flow_{i}", *FLOW_SIZE, flow(i)) for i in range(FRAMES)]
    out += [("Effect", f"ink_{i}", INK_SIZE, INK_SIZE, ink_cloud(i)) for i in range(FRAMES)]
    return out
