"""Plain 2D geometry for the art: paths kept as absolute commands so that they can be
moved, scaled and bent in Python before they are written, which keeps every SVG free of
transforms and easy for small renderers."""
import math

# A path is a list of (command, points): "M" and "L" carry one point, "Q" two, "C" three,
# "Z" none. Points are (x, y) tuples in image pixels, y pointing down.


def parse(d):
    """Reads a path written with absolute M, L, Q, C and Z commands only."""
    tokens = d.replace(",", " ").split()
    segs, i, cmd = [], 0, None
    counts = {"M": 1, "L": 1, "Q": 2, "C": 3, "Z": 0}
    while i < len(tokens):
        if tokens[i] in counts:
            cmd = tokens[i]
            i += 1
            if cmd == "Z":
                segs.append(("Z", []))
                continue
        n = counts[cmd]
        pts = [(float(tokens[i + 2 * k]), float(tokens[i + 2 * k + 1])) for k in range(n)]
        segs.append((cmd, pts))
        i += 2 * n
        if cmd == "M":
            cmd = "L"
    return segs


def map_path(segs, f):
    return [(c, [f(p) for p in pts]) for c, pts in segs]


def path_points(segs):
    return [p for _, pts in segs for p in pts]


def fmt(v, digits=1):
    s = f"{v:.{digits}f}"
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def path_d(segs, digits=1):
    out, last = [], None
    for c, pts in segs:
        coords = " ".join(f"{fmt(x, digits)} {fmt(y, digits)}" for x, y in pts)
        out.append(coords if c == last and c != "M" else (c + coords if coords else c))
        last = c
    return " ".join(out)


def smooth(points, closed=True, corners=(), tension=1.0):
    """A Catmull-Rom curve through the points as cubic Beziers; `corners` are indices
    where the curve keeps a sharp point."""
    n = len(points)
    corners = set(i % n for i in corners)
    segs = [("M", [points[0]])]
    last = n if closed else n - 1

    def tangent(i):
        if i in corners:
            return (0.0, 0.0)
        if not closed and (i == 0 or i == n - 1):
            j, k = (0, 1) if i == 0 else (n - 2, n - 1)
            return ((points[k][0] - points[j][0]) / 3 * tension, (points[k][1] - points[j][1]) / 3 * tension)
        a, b = points[(i - 1) % n], points[(i + 1) % n]
        return ((b[0] - a[0]) / 6 * tension, (b[1] - a[1]) / 6 * tension)

    for i in range(last):
        p, q = points[i], points[(i + 1) % n]
        tp, tq = tangent(i), tangent((i + 1) % n)
        segs.append(("C", [(p[0] + tp[0], p[1] + tp[1]), (q[0] - tq[0], q[1] - tq[1]), q]))
    if closed:
        segs.append(("Z", []))
    return segs


def polygon(points):
    segs = [("M", [points[0]])] + [("L", [p]) for p in points[1:]]
    return segs + [("Z", [])]


def polyline(points):
    return [("M", [points[0]])] + [("L", [p]) for p in points[1:]]


def ellipse_points(cx, cy, rx, ry, n=12, rot=0.0, start=0.0):
    c, s = math.cos(rot), math.sin(rot)
    out = []
    for i in range(n):
        a = start + 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        out.append((cx + x * c - y * s, cy + x * s + y * c))
    return out


def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rotate(p, angle, about=(0.0, 0.0)):
    c, s = math.cos(angle), math.sin(angle)
    x, y = p[0] - about[0], p[1] - about[1]
    return (about[0] + x * c - y * s, about[1] + x * s + y * c)


def lerp(a, b, t):
    return a + (b - a) * t


def lerp_pt(p, q, t):
    return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)


def bbox(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def arc(cx, cy, r, a0, a1):
    """Cubic segments along a circle from angle a0 to a1 (radians, y down), each at most a
    quarter turn, without an opening move: for outlines that mix arcs and lines."""
    n = max(1, math.ceil(abs(a1 - a0) / (math.pi / 2) - 1e-9))
    step = (a1 - a0) / n
    k = 4 / 3 * math.tan(step / 4) * r
    segs = []
    for i in range(n):
        s, e = a0 + i * step, a0 + (i + 1) * step
        p = (cx + r * math.cos(s), cy + r * math.sin(s))
        q = (cx + r * math.cos(e), cy + r * math.sin(e))
        c1 = (p[0] - k * math.sin(s), p[1] + k * math.cos(s))
        c2 = (q[0] + k * math.sin(e), q[1] - k * math.cos(e))
        segs.append(("C", [c1, c2, q]))
    return segs
