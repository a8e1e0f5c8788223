"""The interface icons, each drawn in a 96-pixel box centred on (0, 0) so that the same
drawing makes a loose icon and the picture inside a badge or a button."""
import math

from .base import ink, lighten

GOLD, DNA_PINK, DNA_BLUE = "#ffc52e", "#ff5c9a", "#4fb8ff"
SLATE, TEAL, RED, GREEN = "#7d93a8", "#2fa7c9", "#f0524f", "#4ccf5c"
SHINE = 'stroke-opacity="0.7"'


def coin(p):
    c = p.c
    p.circle(0, 0, 38, c.linear([(0, "#ffe680"), (1, "#f2a900")], 0, 0, 1, 1), "#8a5a00", 6)
    p.circle(0, 0, 27, c.linear([(0, "#f5b800"), (1, "#ffe066")], 0, 0, 1, 1), "#c98a00", 3)
    # The stamped fish of the coins in the sea.
    p.path("M-17 0 C-10 -11 6 -11 12 0 C6 11 -10 11 -17 0 Z", "#ffd23f", "#a86f00", 3)
    p.path("M11 0 L20 -8 L20 8 Z", "#ffd23f", "#a86f00", 3)
    p.circle(-9, -2, 2.2, "#a86f00")
    p.path("M-28 -14 C-25 -22 -18 -29 -8 -31", "none", "#ffffff", 5, SHINE)


def dna(p):
    # A double helix leaning right: two strands crossing, rungs between them.
    pts_a, pts_b = [], []
    for i in range(13):
        t = i / 12
        y = -38 + 76 * t
        w = 20 * math.sin(t * 2 * math.pi * 1.25)
        lean = 10 * (t - 0.5) * -2
        pts_a.append((lean + w, y))
        pts_b.append((lean - w, y))
    for i in range(1, 12):
        (ax, ay), (bx, by) = pts_a[i], pts_b[i]
        if abs(ax - bx) > 8:
            p.path(f"M{ax} {ay} L{bx} {by}", "none", "#ffffff", 5)
            p.path(f"M{ax} {ay} L{bx} {by}", "none", "#c7d7ff", 2.5)
    for pts, col in ((pts_b, DNA_BLUE), (pts_a, DNA_PINK)):
        d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts)
        p.path(d, "none", ink(col), 13)
        p.path(d, "none", col, 7)
        p.path(d, "none", lighten(col, 0.6), 2, 'stroke-opacity="0.8"')


def weight(p):
    # A shop weight with a ring handle, "kg" stamped on it in strokes.
    body = ink("#8a98ab")
    p.circle(0, -24, 13, "none", body, 12)
    p.circle(0, -24, 13, "none", "#b8c4d2", 6)
    p.path("M-24 -12 L24 -12 L37 34 C38 38 36 40 32 40 L-32 40 C-36 40 -38 38 -37 34 Z",
           p.c.linear([(0, "#c6d0dc"), (1, "#6f7f94")]), body, 6)
    p.path("M-19 -6 L-26 30", "none", "#ffffff", 5, 'stroke-opacity="0.55"')
    p.path("M-12 6 L-12 30 M-12 20 L-2 10 M-8 17 L-1 30", "none", "#2d3a4e", 5)
    p.path("M16 17 C16 10 5 10 5 17 C5 24 16 24 16 17 L16 30 C16 37 6 37 5 33",
           "none", "#2d3a4e", 5)


def speed(p):
    # Two chevrons rushing right with speed lines behind them.
    for y, length in ((-18, 20), (0, 28), (18, 20)):
        p.path(f"M{-42} {y} L{-42 + length} {y}", "none", "#9fe3ff", 7)
    for x in (-10, 16):
        d = f"M{x} -30 L{x + 26} 0 L{x} 30 L{x - 12} 30 L{x + 12} 0 L{x - 12} -30 Z"
        p.path(d, p.c.linear([(0, "#7ff0ff"), (1, "#1e9fd6")], 0, 0, 1, 1), ink("#1e9fd6"), 5)


def boost(p):
    # A lightning bolt: the squid's burst of speed.
    d = "M8 -42 L-26 6 L-4 6 L-12 42 L26 -10 L4 -10 L14 -42 Z"
    p.path(d, p.c.linear([(0, "#fff27a"), (0.6, "#ffc21f"), (1, "#ff8a1f")]), "#8a4b00", 6)
    p.path("M6 -34 L-16 0", "none", "#ffffff", 4, SHINE)


def settings(p):
    # A gear: eight square teeth round a disc with a hole.
    teeth, r_out, r_in = 8, 40, 30
    pts = []
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        for da, r in ((-0.2, r_in), (-0.13, r_out), (0.13, r_out), (0.2, r_in)):
            pts.append((r * math.cos(a + da), r * math.sin(a + da)))
        pts.append((r_in * math.cos(a + math.pi / teeth), r_in * math.sin(a + math.pi / teeth)))
    d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z"
    p.path(d, p.c.linear([(0, "#c9d6e2"), (1, "#6f86a0")], 0, 0, 1, 1), ink(SLATE), 6)
    p.circle(0, 0, 13, "#34475e", ink(SLATE), 5)
    p.path("M-22 -12 C-18 -19 -12 -23 -5 -25", "none", "#ffffff", 4, SHINE)


def book(p):
    # The fish book: a teal cover with pages showing at the edge and a fish on the front.
    p.rect(-28, -38, 62, 78, 8, "#fdf6e6", ink(TEAL), 5)
    p.rect(-34, -40, 60, 76, 8, p.c.linear([(0, "#47c4e6"), (1, "#1f86b3")]), ink(TEAL), 6)
    p.path("M-24 -38 L-24 34", "none", "#175f80", 5)
    p.path("M-14 0 C-7 -11 7 -11 12 0 C7 11 -7 11 -14 0 Z", "#ffb547", "#8a4b12", 3)
    p.path("M11 0 L20 -8 L20 8 Z", "#ffb547", "#8a4b12", 3)
    p.circle(-6, -2, 2.3, "#2d1b12")
    p.path("M-16 -28 L14 -28", "none", "#ffffff", 4, 'stroke-opacity="0.6"')


def pets(p):
    # A paw print.
    fill = p.c.linear([(0, "#ffb08a"), (1, "#f0704f")])
    p.path("M0 4 C16 4 30 20 26 32 C22 42 10 36 0 36 C-10 36 -22 42 -26 32 "
           "C-30 20 -16 4 0 4 Z", fill, ink("#f0704f"), 5)
    for x, y, r in ((-30, -8, 10), (-12, -26, 11), (12, -26, 11), (30, -8, 10)):
        p.ellipse(x, y, r, r * 1.25, fill, ink("#f0704f"), 5)
    p.path("M-12 14 C-8 10 -3 9 2 9", "none", "#ffffff", 4, SHINE)


def calendar(p):
    p.rect(-38, -30, 76, 70, 10, "#ffffff", ink("#e8505b"), 6)
    p.path("M-38 -12 L-38 -20 C-38 -26 -34 -30 -28 -30 L28 -30 C34 -30 38 -26 38 -20 "
           "L38 -12 Z", "#e8505b", ink("#e8505b"), 6)
    for x in (-18, 18):
        p.rect(x - 5, -42, 10, 20, 5, "#cfd8e2", "#3d4a5e", 4)
    for row in range(2):
        for col in range(3):
            p.rect(-26 + col * 20, 0 + row * 18, 12, 10, 3, "#9fb3c8")
    p.rect(14, 18, 12, 10, 3, "#e8505b")


def _speaker(p):
    p.path("M-36 -12 L-22 -12 L-4 -30 L-4 30 L-22 12 L-36 12 Z",
           p.c.linear([(0, "#e9f2f8"), (1, "#a7bccd")]), "#2d3a4e", 6)


def sound_on(p):
    _speaker(p)
    p.path("M8 -14 C14 -6 14 6 8 14", "none", "#2d3a4e", 7)
    p.path("M18 -26 C30 -12 30 12 18 26", "none", "#2d3a4e", 7)


def _cross(p, x, y, r, colour=RED):
    d = f"M{x - r} {y - r} L{x + r} {y + r} M{x + r} {y - r} L{x - r} {y + r}"
    p.path(d, "none", ink(colour), 13)
    p.path(d, "none", colour, 7)


def sound_off(p):
    _speaker(p)
    _cross(p, 22, 0, 12)


def _note(p):
    # Two eighth notes joined by a beam.
    col = "#7a5cff"
    p.path("M-12 22 L-12 -28 L30 -38 L30 14", "none", ink(col), 12)
    p.path("M-12 22 L-12 -28 L30 -38 L30 14", "none", col, 6)
    p.path("M-12 -26 L30 -36 L30 -26 L-12 -16 Z", col, ink(col), 4)
    for x, y in ((-22, 24), (20, 16)):
        p.ellipse(x, y, 13, 10, col, ink(col), 5)
        p.ellipse(x - 4, y - 3, 4, 2.5, "#ffffff", extra='fill-opacity="0.7"')


def music_on(p):
    _note(p)


def music_off(p):
    _note(p)
    p.path("M-36 -36 L36 36", "none", "#ffffff", 15)
    p.path("M-36 -36 L36 36", "none", ink(RED), 12)
    p.path("M-36 -36 L36 36", "none", RED, 6)


def back(p):
    # A bent arrow pointing left.
    d = "M-36 -4 L-6 -32 L-6 -16 C20 -16 36 -2 36 22 C28 8 14 6 -6 6 L-6 22 Z"
    p.path(d, p.c.linear([(0, "#7fe08a"), (1, "#2fa94a")]), ink(GREEN), 6)
    p.path("M-26 -6 L-10 -21", "none", "#ffffff", 4, SHINE)


def cross(p):
    _cross(p, 0, 0, 26)


def lock(p):
    # A padlock: a steel shackle over a gold body with a keyhole.
    p.path("M-18 -4 L-18 -20 C-18 -44 18 -44 18 -20 L18 -4", "none", "#3d4a5e", 14)
    p.path("M-18 -4 L-18 -20 C-18 -44 18 -44 18 -20 L18 -4", "none", "#c6d0dc", 7)
    p.rect(-30, -8, 60, 48, 10, p.c.linear([(0, "#ffe066"), (1, "#f2a900")]), "#8a5a00", 6)
    p.circle(0, 11, 6, "#5a3a00")
    p.path("M0 14 L0 26", "none", "#5a3a00", 6)
    p.path("M-22 0 L-22 30", "none", "#ffffff", 4, 'stroke-opacity="0.6"')


def check(p):
    d = "M-34 2 L-12 26 L34 -26"
    p.path(d, "none", "#ffffff", 26)
    p.path(d, "none", ink(GREEN), 20)
    p.path(d, "none", GREEN, 12)
    p.path("M-30 0 L-14 17", "none", "#c9f7c9", 3, 'stroke-opacity="0.8"')


# Every icon fills a 96-pixel box; its file is icon_<name>.svg.
ICONS = {
    "coin": coin, "dna": dna, "weight": weight, "speed": speed, "boost": boost,
    "settings": settings, "book": book, "pets": pets, "calendar": calendar,
    "sound_on": sound_on, "sound_off": sound_off, "music_on": music_on,
    "music_off": music_off, "back": back, "cross": cross, "lock": lock, "check": check,
}
