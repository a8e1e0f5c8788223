"""A small SVG canvas for the interface art: shapes written as plain strings, gradients
kept per file, and a placement (offset and scale) so one icon drawing can sit on its own
canvas or inside a badge. Only what nanosvg reads: paths, rects, circles, gradients."""
import re

from sea.draw import darken, ink, lighten, mix  # noqa: F401  (re-exported for the drawers)
from sea.geom import fmt

RIM = "#1d4f66"  # the deep teal that rims every frame
ORANGE = "#ff9a3c"
SHADOW = 'fill="#000000" fill-opacity="0.25"'


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.body = [], []

    # Gradient coordinates are percentages: nanosvg reads bare numbers as pixels.
    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = f"g{len(self.defs)}"
        self.defs.append(f'<linearGradient id="{gid}" x1="{_pc(x1)}" y1="{_pc(y1)}" '
                         f'x2="{_pc(x2)}" y2="{_pc(y2)}">{_stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = f"g{len(self.defs)}"
        self.defs.append(f'<radialGradient id="{gid}" cx="{_pc(cx)}" cy="{_pc(cy)}" '
                         f'r="{_pc(r)}">{_stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    def add(self, text):
        self.body.append(text)

    def rect(self, x, y, w, h, r, style):
        r = min(r, w / 2, h / 2)
        self.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" '
                 f'rx="{fmt(r)}" ry="{fmt(r)}" {style}/>')

    def svg(self):
        defs = f"<defs>{''.join(self.defs)}</defs>\n" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n{defs}' + "\n".join(self.body) + "\n</svg>\n")


class Place:
    """Draws shapes given in a local frame (a 96-pixel icon box centred on 0, 0) onto a
    canvas at (cx, cy), `s` canvas pixels per local pixel."""

    def __init__(self, canvas, cx, cy, s=1.0):
        self.c, self.cx, self.cy, self.s = canvas, cx, cy, s

    def x(self, v):
        return fmt(self.cx + v * self.s)

    def y(self, v):
        return fmt(self.cy + v * self.s)

    def n(self, v):
        return fmt(v * self.s)

    def d(self, path):
        """A path with absolute M, L, Q, C, Z commands, its coordinates mapped."""
        out, nums = [], []
        for tok in re.findall(r"[MLQCZ]|-?\d*\.?\d+", path):
            if tok.isalpha():
                out.append(tok)
            else:
                nums.append(float(tok))
                if len(nums) == 2:
                    out.append(f"{self.x(nums[0])} {self.y(nums[1])}")
                    nums = []
        return " ".join(out)

    def path(self, d, fill="none", stroke=None, width=0, extra=""):
        self.c.add(f'<path d="{self.d(d)}"{_paint(fill, stroke, width * self.s)} {extra}'.rstrip()
                   + "/>")

    def circle(self, x, y, r, fill="none", stroke=None, width=0, extra=""):
        self.c.add(f'<circle cx="{self.x(x)}" cy="{self.y(y)}" r="{self.n(r)}"'
                   f'{_paint(fill, stroke, width * self.s)} {extra}'.rstrip() + "/>")

    def ellipse(self, x, y, rx, ry, fill="none", stroke=None, width=0, extra=""):
        self.c.add(f'<ellipse cx="{self.x(x)}" cy="{self.y(y)}" rx="{self.n(rx)}" '
                   f'ry="{self.n(ry)}"{_paint(fill, stroke, width * self.s)} {extra}'.rstrip()
                   + "/>")

    def rect(self, x, y, w, h, r, fill="none", stroke=None, width=0, extra=""):
        self.c.rect(self.cx + x * self.s, self.cy + y * self.s, w * self.s, h * self.s,
                    r * self.s, _paint(fill, stroke, width * self.s).strip() + " " + extra)


def _paint(fill, stroke, width):
    out = f' fill="{fill}"'
    if stroke:
        out += (f' stroke="{stroke}" stroke-width="{fmt(width)}" stroke-linejoin="round" '
                'stroke-linecap="round"')
    return out


def _pc(v):
    return fmt(v * 100) + "%"


def _stops(stops):
    out = []
    for s in stops:
        op = f' stop-opacity="{s[2]}"' if len(s) > 2 else ""
        out.append(f'<stop offset="{s[0]:.3g}" stop-color="{s[1]}"{op}/>')
    return "".join(out)
