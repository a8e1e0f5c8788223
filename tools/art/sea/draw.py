"""A drawing is a list of shapes with their style plus the gradients they use, written
as a small SVG that SDL_image's nanosvg reads: paths, circles, ellipses and gradients
with fill, stroke and opacity only."""
import math

from . import geom

INK = "#1a2238"  # the deep navy every outline leans towards


def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i : i + 2], 16) for i in (0, 2, 4))


def hexc(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v))) for v in (r, g, b))


def mix(a, b, t):
    ra, rb = rgb(a), rgb(b)
    return hexc(*(x + (y - x) * t for x, y in zip(ra, rb)))


def darken(c, t):
    return mix(c, "#000000", t)


def lighten(c, t):
    return mix(c, "#ffffff", t)


def ink(c):
    """The outline colour for a body of colour c: a dark shade of its own hue."""
    return mix(darken(c, 0.62), INK, 0.35)


class Drawing:
    def __init__(self):
        self.shapes = []  # (tag, geometry, attributes)
        self.defs = []  # (id, svg text)

    # Gradients use the shape's bounding box, so they survive moving and bending. Their
    # coordinates are written as percentages: nanosvg reads bare numbers as pixels.
    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = "g%d" % len(self.defs)
        body = "".join(_stop(s) for s in stops)
        self.defs.append(
            (
                gid,
                f'<linearGradient id="{gid}" x1="{_pc(x1)}" y1="{_pc(y1)}" '
                f'x2="{_pc(x2)}" y2="{_pc(y2)}">{body}</linearGradient>',
            )
        )
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = "g%d" % len(self.defs)
        body = "".join(_stop(s) for s in stops)
        focus = "" if fx is None else f' fx="{_pc(fx)}" fy="{_pc(fy)}"'
        cx, cy, r = _pc(cx), _pc(cy), _pc(r)
        self.defs.append(
            (gid, f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{focus}>' f'{body}</radialGradient>')
        )
        return f"url(#{gid})"

    def path(self, segs, **style):
        if isinstance(segs, str):
            segs = geom.parse(segs)
        self.shapes.append(("path", segs, style))

    def blob(self, points, corners=(), tension=1.0, **style):
        self.path(geom.smooth(points, True, corners, tension), **style)

    def curve(self, points, tension=1.0, **style):
        style.setdefault("fill", "none")
        self.path(geom.smooth(points, False, (), tension), **style)

    def poly(self, points, **style):
        self.path(geom.polygon(points), **style)

    def line(self, points, **style):
        style.setdefault("fill", "none")
        self.path(geom.polyline(points), **style)

    def circle(self, cx, cy, r, **style):
        self.shapes.append(("circle", (cx, cy, r), style))

    def ellipse(self, cx, cy, rx, ry, rot=0.0, **style):
        if rot:
            self.blob(geom.ellipse_points(cx, cy, rx, ry, 8, rot), **style)
        else:
            self.shapes.append(("ellipse", (cx, cy, rx, ry), style))

    def extend(self, other):
        """Adds another drawing's shapes on top, renaming its gradients."""
        names = {}
        for gid, text in other.defs:
            new = "g%d" % len(self.defs)
            names[gid] = new
            self.defs.append((new, text.replace(f'id="{gid}"', f'id="{new}"', 1)))
        for tag, g, style in other.shapes:
            style = dict(style)
            for k, v in style.items():
                if isinstance(v, str) and v.startswith("url(#"):
                    style[k] = f"url(#{names[v[5:-1]]})"
            self.shapes.append((tag, g, style))

    def mapped(self, f, scale=1.0):
        """A copy with every point moved by f; radii and line widths times `scale`."""
        out = Drawing()
        out.defs = list(self.defs)
        for tag, g, style in self.shapes:
            style = dict(style)
            if "stroke_width" in style:
                style["stroke_width"] = style["stroke_width"] * scale
            if tag == "path":
                g = geom.map_path(g, f)
            elif tag == "circle":
                x, y = f((g[0], g[1]))
                g = (x, y, g[2] * scale)
            else:
                x, y = f((g[0], g[1]))
                g = (x, y, g[2] * scale, g[3] * scale)
            out.shapes.append((tag, g, style))
        return out

    def scaled(self, s):
        return self.mapped(lambda p: (p[0] * s, p[1] * s), s)

    def bounds(self):
        pts = []
        for tag, g, style in self.shapes:
            pad = style.get("stroke_width", 0) / 2 if style.get("stroke", "none") != "none" else 0
            if tag == "path":
                shape_pts = geom.path_points(g)
                x0, y0, x1, y1 = geom.bbox(shape_pts)
            elif tag == "circle":
                x0, y0, x1, y1 = g[0] - g[2], g[1] - g[2], g[0] + g[2], g[1] + g[2]
            else:
                x0, y0, x1, y1 = g[0] - g[2], g[1] - g[3], g[0] + g[2], g[1] + g[3]
            pts += [(x0 - pad, y0 - pad), (x1 + pad, y1 + pad)]
        return geom.bbox(pts)

    def svg(self, w, h):
        # Whole pixels are fine enough on big canvases and keep the files small.
        digits = 0 if max(w, h) >= 200 else 1
        used = set()
        body = []
        for tag, g, style in self.shapes:
            for v in style.values():
                if isinstance(v, str) and v.startswith("url(#"):
                    used.add(v[5:-1])
            if tag == "path":
                attrs = f'd="{geom.path_d(g, digits)}"'
            elif tag == "circle":
                attrs = f'cx="{geom.fmt(g[0], digits)}" cy="{geom.fmt(g[1], digits)}" r="{geom.fmt(g[2])}"'
            else:
                attrs = (
                    f'cx="{geom.fmt(g[0], digits)}" cy="{geom.fmt(g[1], digits)}" rx="{geom.fmt(g[2])}" '
                    f'ry="{geom.fmt(g[3])}"'
                )
            body.append(f"<{tag} {attrs}{_style(style)}/>")
        defs = "".join(text for gid, text in self.defs if gid in used)
        defs = f"<defs>{defs}</defs>\n" if defs else ""
        return (
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{defs}' + "\n".join(body) + "\n</svg>\n"
        )


def _pc(v):
    return geom.fmt(v * 100) + "%"


def _stop(s):
    offset, colour = f"{s[0]:.3g}", s[1]
    op = f' stop-opacity="{s[2]}"' if len(s) > 2 else ""
    return f'<stop offset="{offset}" stop-color="{colour}"{op}/>'


def _style(style):
    style = dict(style)
    style.setdefault("fill", "none" if "stroke" in style else "#000000")
    if style.get("stroke", "none") != "none":
        style.setdefault("stroke_linejoin", "round")
        style.setdefault("stroke_linecap", "round")
    out = []
    for k in (
        "fill",
        "fill_opacity",
        "stroke",
        "stroke_width",
        "stroke_opacity",
        "stroke_linejoin",
        "stroke_linecap",
        "opacity",
    ):
        if k in style:
            v = style[k]
            v = geom.fmt(v) if isinstance(v, float) else v
            out.append(f' {k.replace("_", "-")}="{v}"')
    return "".join(out)


def fit(drawings, margin=2, square=None, box=None):
    """Places drawings (the frames of one sprite) on one shared canvas so that they do not
    jump against each other. With `square`, scales them to fit a square of that size with
    the content inside `box` px. Returns (width, height, moved drawings)."""
    bounds = [d.bounds() for d in drawings]
    x0 = min(b[0] for b in bounds)
    y0 = min(b[1] for b in bounds)
    x1 = max(b[2] for b in bounds)
    y1 = max(b[3] for b in bounds)
    if square:
        s = min(box / (x1 - x0), box / (y1 - y0))
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        moved = [d.mapped(lambda p: (square / 2 + (p[0] - cx) * s, square / 2 + (p[1] - cy) * s), s) for d in drawings]
        return square, square, moved
    w = math.ceil(x1 - x0 + 2 * margin)
    h = math.ceil(y1 - y0 + 2 * margin)
    # Round the canvas to even sizes so the centre pivot lands on a pixel corner.
    w += w % 2
    h += h % 2
    dx = (w - (x1 - x0)) / 2 - x0
    dy = (h - (y1 - y0)) / 2 - y0
    return w, h, [d.mapped(lambda p: (p[0] + dx, p[1] + dy)) for d in drawings]


def fit_to_first(drawings, margin=2):
    """Places every frame on the canvas and at the offset the first frame gets alone, so
    frame 0 comes out exactly as that frame written by itself. Returns (width, height,
    moved drawings, whether every frame stays on the canvas)."""
    w, h, (first,) = fit(drawings[:1], margin)
    dx = first.bounds()[0] - drawings[0].bounds()[0]
    dy = first.bounds()[1] - drawings[0].bounds()[1]
    moved = [first] + [d.mapped(lambda p: (p[0] + dx, p[1] + dy)) for d in drawings[1:]]
    inside = all(b[0] >= 1 and b[1] >= 1 and b[2] <= w - 1 and b[3] <= h - 1 for b in (d.bounds() for d in moved))
    return w, h, moved, inside


# Shared features in the house style.


def eye(d, x, y, r, look=(-0.3, 0.05), sw=2.5, lid=None, iris=None):
    """A big cartoon eye: white with an outline, a dark pupil looking `look`, a shine."""
    d.circle(x, y, r, fill="#ffffff", stroke=INK, stroke_width=sw)
    pr = r * 0.58
    px, py = x + look[0] * r * 0.6, y + look[1] * r * 0.6
    if iris:
        d.circle(px, py, pr, fill=iris)
        d.circle(px, py, pr * 0.6, fill="#141414")
    else:
        d.circle(px, py, pr, fill="#161a2b")
    d.circle(px - pr * 0.35, py - pr * 0.4, pr * 0.36, fill="#ffffff")
    if lid:
        # a lid across the top of the eye, in the body colour
        d.path(
            geom.smooth([(x - r * 1.05, y - r * 0.15), (x, y - r * 1.2), (x + r * 1.05, y - r * 0.15)], closed=False)
            + [("L", [(x - r * 1.05, y - r * 0.15)]), ("Z", [])],
            fill=lid,
            stroke=INK,
            stroke_width=sw * 0.8,
        )


def dot_eye(d, x, y, r):
    """A small shiny bead eye for tiny creatures."""
    d.circle(x, y, r, fill="#161a2b")
    d.circle(x - r * 0.35, y - r * 0.35, r * 0.38, fill="#ffffff")


def smile(d, x, y, w, colour=INK, sw=2.0, depth=0.45):
    d.curve([(x - w / 2, y), (x, y + w * depth), (x + w / 2, y)], stroke=colour, stroke_width=sw)


def blush(d, x, y, r, colour="#ff7aa2"):
    d.ellipse(x, y, r, r * 0.62, fill=colour, fill_opacity=0.45)


def sparkle(d, x, y, r, colour="#fff6b0"):
    pts = geom.star_points(x, y, r, r * 0.28, 4)
    d.poly(pts, fill=colour, stroke=darken(colour, 0.45), stroke_width=max(1.0, r * 0.12))


def shine(d, points, w, opacity=0.55):
    """A soft white highlight stroke along a body's upper edge."""
    d.curve(points, stroke="#ffffff", stroke_width=w, stroke_opacity=opacity)
