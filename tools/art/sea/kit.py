"""Building blocks for sea creatures: a fish body given by its profile from nose (left)
to tail root (right), fins and tails that attach to it, tapered tubes for tentacles, legs
and eels, and the bend that turns one pose into the frames of a tail wiggle."""
import math

from . import geom
from .draw import Drawing, ink, lighten, darken, eye as draw_eye


class Body:
    """A fish body: nose at (x0, cy), tail root at (x0 + L, cy), height H at its fullest.
    u runs 0..1 from nose to tail root; s runs 0..1 from the back to the belly."""

    def __init__(self, x0, cy, L, H, peak=0.35, blunt=0.55, taper=1.3, tail=0.16, asym=0.05, lift=0.0, n=10):
        self.x0, self.cy, self.L, self.H = x0, cy, L, H
        self.peak, self.blunt, self.taper, self.tailk = peak, blunt, taper, tail
        self.asym, self.lift, self.n = asym, lift, n

    def half(self, u):
        u = min(max(u, 0.0), 1.0)
        if u <= self.peak:
            f = math.sin(math.pi / 2 * u / self.peak) ** self.blunt
        else:
            v = (u - self.peak) / (1 - self.peak)
            f = self.tailk + (1 - self.tailk) * math.cos(math.pi / 2 * v) ** self.taper
        return self.H / 2 * f

    def centre(self, u):
        return self.cy + self.lift * self.H * (1 - u) ** 2

    def x(self, u):
        return self.x0 + self.L * u

    def top(self, u):
        return (self.x(u), self.centre(u) - self.half(u) * (1 + self.asym))

    def bot(self, u):
        return (self.x(u), self.centre(u) + self.half(u) * (1 - self.asym))

    def at(self, u, s):
        return geom.lerp_pt(self.top(u), self.bot(u), s)

    def samples(self, u0=0.0, u1=1.0, n=None):
        n = n or self.n
        return [u0 + (u1 - u0) * (i / n) ** (1.25 if u0 == 0 else 1.0) for i in range(n + 1)]

    def outline(self):
        us = self.samples()
        pts = [self.top(u) for u in us] + [self.bot(u) for u in reversed(us[1:])]
        n = len(us) - 1
        return geom.smooth(pts, True, corners=(n, n + 1))

    def region(self, u0, u1, sa=0.0, sb=1.0, bulge0=0.0, bulge1=0.0, n=None):
        """The part of the body between u0 and u1 and between depth sa and sb (numbers
        or functions of u); its ends bow forward by bulge0 and bulge1 px."""
        n = n or max(2, min(8, round((u1 - u0) * 12)))
        fa = sa if callable(sa) else (lambda u, v=sa: v)
        fb = sb if callable(sb) else (lambda u, v=sb: v)
        us = [u0 + (u1 - u0) * i / n for i in range(n + 1)]
        upper = [self.at(u, fa(u)) for u in us]
        lower = [self.at(u, fb(u)) for u in reversed(us)]

        def end(u, s_from, s_to, bulge):
            pts = []
            for k in (0.5,) if n < 4 else (0.25, 0.5, 0.75):
                x, y = self.at(u, geom.lerp(s_from, s_to, k))
                pts.append((x - bulge * math.sin(math.pi * k), y))
            return pts

        right = end(u1, fa(u1), fb(u1), bulge1)
        left = end(u0, fb(u0), fa(u0), bulge0)
        pts = upper + right + lower + left
        m = len(right)
        c = (0, n, n + 1 + m, 2 * n + 1 + m)
        return geom.smooth(pts, True, corners=c)


def fin(a, b, tip, bulge_a=0.25, bulge_b=-0.1):
    """A fin with its base from a to b and its point at tip; the edges bow out by the
    given fractions of their length (negative: hollow)."""

    def ctrl(p, q, k):
        mx, my = (p[0] + q[0]) / 2, (p[1] + q[1]) / 2
        dx, dy = q[0] - p[0], q[1] - p[1]
        return (mx + dy * k, my - dx * k)

    return [("M", [a]), ("Q", [ctrl(a, tip, bulge_a), tip]), ("Q", [ctrl(tip, b, bulge_b), b]), ("Z", [])]


def leaf(base, length, width, angle):
    """A rounded paddle from base, `length` long towards `angle`: side fins, flippers."""
    x, y = base
    c, s = math.cos(angle), math.sin(angle)

    def at(a, b):  # a along the paddle, b across it
        return (x + c * a - s * b, y + s * a + c * b)

    pts = [
        at(0, -width * 0.3),
        at(length * 0.45, -width * 0.5),
        at(length, -width * 0.15),
        at(length * 1.02, width * 0.12),
        at(length * 0.5, width * 0.5),
        at(0, width * 0.3),
    ]
    return geom.smooth(pts, True, corners=(0, 5))


def tail(kind, root, h, length, spread, notch=0.45, lean=0.0):
    """A tail fin whose root is centred on `root` with half height h."""
    x, y = root
    x -= 3
    if kind == "round":
        return geom.smooth(
            [
                (x, y - h),
                (x + length * 0.55, y - spread * 0.95),
                (x + length, y - spread * 0.45),
                (x + length * 1.04, y + lean),
                (x + length, y + spread * 0.45),
                (x + length * 0.55, y + spread * 0.95),
                (x, y + h),
            ],
            True,
            corners=(0, 6),
        )
    if kind == "shark":
        top = (x + length, y - spread * 1.25)
        bottom = (x + length * 0.6, y + spread * 0.7)
        return [
            ("M", [(x, y - h)]),
            ("C", [(x + length * 0.3, y - h - spread * 0.3), (x + length * 0.8, y - spread), top]),
            ("Q", [(x + length * 0.6, y - spread * 0.1), (x + length * 0.45, y + h * 0.4)]),
            ("Q", [(x + length * 0.55, y + spread * 0.3), bottom]),
            ("Q", [(x + length * 0.25, y + spread * 0.5), (x, y + h)]),
            ("Z", []),
        ]
    # fork, lunate and flukes differ by how deep the notch is and how the lobes sweep
    top = (x + length, y - spread + lean)
    bottom = (x + length, y + spread + lean)
    mid = (x + length * notch, y + lean)
    sweep = 0.35 if kind == "lunate" else 0.15
    return [
        ("M", [(x, y - h)]),
        ("C", [(x + length * 0.4, y - h), (x + length * (0.7 - sweep), y - spread * 0.9), top]),
        ("Q", [(x + length * (notch + 0.25), y - spread * 0.35 + lean), mid]),
        ("Q", [(x + length * (notch + 0.25), y + spread * 0.35 + lean), bottom]),
        ("C", [(x + length * (0.7 - sweep), y + spread * 0.9), (x + length * 0.4, y + h), (x, y + h)]),
        ("Z", []),
    ]


def tube(points, w0, w1, cap=True, w_mid=None):
    """A smooth closed outline around a centre line whose width goes from w0 to w1
    (through w_mid halfway when given): tentacles, legs, eels."""
    n = len(points)
    left, right = [], []
    for i, p in enumerate(points):
        a = points[max(i - 1, 0)]
        b = points[min(i + 1, n - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln, dx / ln
        t = i / (n - 1)
        if w_mid is None:
            w = geom.lerp(w0, w1, t)
        else:
            w = geom.lerp(w0, w_mid, t * 2) if t < 0.5 else geom.lerp(w_mid, w1, t * 2 - 1)
        left.append((p[0] + nx * w / 2, p[1] + ny * w / 2))
        right.append((p[0] - nx * w / 2, p[1] - ny * w / 2))
    pts = left + right[::-1]
    if cap:
        # a rounded tip at the far end
        end, before = points[-1], points[-2]
        dx, dy = end[0] - before[0], end[1] - before[1]
        ln = math.hypot(dx, dy) or 1.0
        tip = (end[0] + dx / ln * w1 * 0.5, end[1] + dy / ln * w1 * 0.5)
        pts = left + [tip] + right[::-1]
        return geom.smooth(pts, True, corners=(0, len(pts) - 1))
    return geom.smooth(pts, True, corners=(0, n - 1, n, len(pts) - 1))


def arc_points(start, heading, turn, length, n=8):
    """Points along a curve that starts at `start` going `heading` (radians) and turns
    by `turn` radians in total over `length` px."""
    pts = [start]
    x, y = start
    step = length / n
    for i in range(n):
        a = heading + turn * (i + 0.5) / n
        x += math.cos(a) * step
        y += math.sin(a) * step
        pts.append((x, y))
    return pts


def bend(d, x_from, x_to, amp, cy=0.0, squash=0.0):
    """Swings everything right of x_from up or down (amp px at x_to), growing smoothly,
    like a tail stroke seen from the side; squash narrows it a little as it turns."""
    span = x_to - x_from

    def f(p):
        x, y = p
        if x <= x_from:
            return p
        t = (x - x_from) / span
        return (x - squash * (x - x_from) * t, y + amp * t * t)

    return d.mapped(f)


class Kit:
    """A fish being drawn: its body, its palette and the drawing it goes into."""

    def __init__(self, L, H, back, belly=None, fin=None, **profile):
        self.b = Body(0.0, 0.0, L, H, **profile)
        self.d = Drawing()
        self.back = back
        self.belly = belly or lighten(back, 0.6)
        self.fin = fin or back
        self.ink = ink(back)
        self.sw = 3.0 if L + H < 140 else 3.5 if L + H < 220 else 4 if L + H < 330 else 5 if L + H < 480 else 6

    def style(self, fill, width=None):
        return dict(fill=fill, stroke=self.ink, stroke_width=width or self.sw)

    def fin_fill(self, colour=None):
        c = colour or self.fin
        return self.d.linear([(0, lighten(c, 0.25)), (1, darken(c, 0.12))], 0, 0, 1, 1)

    def shape(self, segs, fill=None, width=None):
        self.d.path(segs, **self.style(fill or self.fin_fill(), width))

    def tail(self, kind, length, spread, notch=0.45, colour=None, lean=0.0):
        b = self.b
        self.shape(
            tail(kind, (b.x(1), b.centre(1)), b.half(1) * 1.0, length, spread, notch, lean), self.fin_fill(colour)
        )

    def top_fin(self, u0, u1, height, lean=0.4, colour=None, bulge=(0.25, -0.1)):
        b = self.b
        a, c = b.at(u0, 0.15), b.at(u1, 0.15)
        base_top = b.top((u0 + u1) / 2)
        tip = (geom.lerp(a[0], c[0], 0.5) + height * lean, base_top[1] - height)
        self.shape(fin(a, c, tip, *bulge), self.fin_fill(colour))

    def bottom_fin(self, u0, u1, height, lean=0.4, colour=None, bulge=(-0.25, 0.1)):
        b = self.b
        a, c = b.at(u0, 0.85), b.at(u1, 0.85)
        base = b.bot((u0 + u1) / 2)
        tip = (geom.lerp(a[0], c[0], 0.5) + height * lean, base[1] + height)
        self.shape(fin(a, c, tip, *bulge), self.fin_fill(colour))

    def finlets(self, u0, u1, count, size, colour):
        b = self.b
        for i in range(count):
            u = geom.lerp(u0, u1, (i + 0.5) / count)
            for side, sign in ((b.top, -1), (b.bot, 1)):
                x, y = side(u)
                self.d.poly(
                    [
                        (x - size * 0.5, y - sign * 1.5),
                        (x + size * 0.6, y + sign * size * 0.9),
                        (x + size * 0.4, y - sign * 1.5),
                    ],
                    fill=colour,
                    stroke=self.ink,
                    stroke_width=self.sw * 0.55,
                )

    def body(self, split=0.6, colour=None, outline=True):
        """The body filled from back colour to belly colour (split: where the belly starts)."""
        fill = colour or self.d.linear(
            [(0, lighten(self.back, 0.1)), (split * 0.8, self.back), (split, self.belly), (1, lighten(self.belly, 0.2))]
        )
        if outline:
            self.d.path(self.b.outline(), **self.style(fill))
        else:
            self.d.path(self.b.outline(), fill=fill)

    def outline(self):
        self.d.path(self.b.outline(), fill="none", stroke=self.ink, stroke_width=self.sw)

    def patch(self, segs, colour, opacity=None, line=False):
        style = dict(fill=colour)
        if opacity is not None:
            style["fill_opacity"] = opacity
        if line:
            style.update(stroke=self.ink, stroke_width=self.sw * 0.8)
        self.d.path(segs, **style)

    def gill(self, u, s0=0.3, s1=0.75, bulge=None, opacity=0.5):
        b = self.b
        p, q = b.at(u, s0), b.at(u, s1)
        bulge = bulge if bulge is not None else b.H * 0.12
        m = ((p[0] + q[0]) / 2 + bulge, (p[1] + q[1]) / 2)
        self.d.curve([p, m, q], stroke=self.ink, stroke_width=self.sw * 0.7, stroke_opacity=opacity)

    def eye(self, u, s, r, **kw):
        x, y = self.b.at(u, s)
        draw_eye(self.d, x, y, r, sw=self.sw * 0.75, **kw)
        return x, y

    def mouth(self, u, s, w, turn=0.35):
        x, y = self.b.at(u, s)
        self.d.curve(
            [(x, y - w * 0.1), (x + w * 0.5, y + w * turn), (x + w, y + w * 0.05)],
            stroke=self.ink,
            stroke_width=self.sw * 0.7,
        )

    def pectoral(self, u, s, length, width, angle, colour=None):
        """A side fin hinged at (u, s), pointing back and down by `angle` radians."""
        x, y = self.b.at(u, s)
        self.d.path(
            leaf((x, y), length, width, angle),
            **self.style(self.fin_fill(colour or lighten(self.fin, 0.3)), self.sw * 0.75)
        )

    def shine(self, u0=0.15, u1=0.55, s=0.17, width=None, opacity=0.5):
        b = self.b
        pts = [b.at(u0 + (u1 - u0) * i / 4, s) for i in range(5)]
        self.d.curve(pts, stroke="#ffffff", stroke_width=width or max(2.0, b.H * 0.07), stroke_opacity=opacity)

    def swim(self, ph, amp, pivot=0.55, squash=0.04):
        """The drawing bent for one frame: the tail swings amp px at phase ph."""
        b = self.b
        x_end = self.d.bounds()[2]
        return bend(self.d, b.x(pivot), x_end, amp * math.sin(ph), b.cy, squash * abs(math.sin(ph)))
