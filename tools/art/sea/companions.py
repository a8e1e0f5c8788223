"""The pets (each a sea-going version of a land animal) and the reward turtle: two
swim frames each, facing left."""
import math

from . import geom
from .draw import Drawing, ink, lighten, darken, eye, blush, smile
from .kit import leaf, tube

GLASS = "#bfeaff"


def _paddles(d, pose, spots, colour, k, length=12, width=9, sw=2.5):
    """Small limbs that paddle: in pose 0 the front pair reaches forward, in pose 1 back."""
    for i, (x, y, a) in enumerate(spots):
        swing = 0.55 if (pose + i) % 2 == 0 else -0.35
        d.path(leaf((x, y), length, width, a + swing), fill=colour, stroke=k, stroke_width=sw)


def _goggles(d, x, y, r, strap_to, frame="#2e5aa8"):
    d.line([(x + r, y), strap_to], stroke=frame, stroke_width=4)
    d.circle(x, y, r, fill=GLASS, fill_opacity=0.55, stroke=frame, stroke_width=3)


def _snorkel(d, mouth, top, colour="#ff8a1f"):
    pts = [mouth, (mouth[0] + 8, mouth[1] + 2), (top[0], mouth[1] - 6), top]
    d.curve(pts, stroke="#1f3d73", stroke_width=7)
    d.curve(pts, stroke=colour, stroke_width=3.5)
    d.circle(top[0], top[1] - 2, 3.5, fill="#ffe066", stroke="#1f3d73", stroke_width=2)


def chicken(pose):
    d = Drawing()
    k = "#5a4632"
    bob = 2 * pose
    _paddles(d, pose, [(2, 24 + bob, 1.4), (14, 24 + bob, 1.2)], "#ffa726", k, 11, 8)
    for a in (-0.9, -0.5, -0.1):
        d.path(leaf((28, -2 + bob), 18, 11, a), fill="#f4f4f4", stroke=k, stroke_width=2.5)
    d.blob(
        [
            (-26, -18 + bob),
            (-12, -34 + bob),
            (6, -28 + bob),
            (30, -8 + bob),
            (26, 16 + bob),
            (2, 26 + bob),
            (-22, 14 + bob),
        ],
        fill=d.linear([(0, "#ffffff"), (1, "#e9e4dc")]),
        stroke=k,
        stroke_width=3,
    )
    for x, y, r in ((-18, -34, 5), (-11, -38, 6), (-3, -35, 5)):
        d.circle(x, y + bob, r, fill="#ff4d4d", stroke="#8c1c1c", stroke_width=2)
    d.poly([(-26, -16 + bob), (-40, -11 + bob), (-26, -6 + bob)], fill="#ffb300", stroke=k, stroke_width=2.5)
    d.ellipse(-27, -2 + bob, 4, 6, fill="#ff4d4d", stroke="#8c1c1c", stroke_width=2)
    eye(d, -15, -20 + bob, 5.5, sw=2.2)
    _goggles(d, -15, -20 + bob, 8.5, (8, -26 + bob))
    _snorkel(d, (-22, -8 + bob), (-4, -46 + bob))
    d.path(leaf((4, 2 + bob), 20, 14, 0.3 + 0.5 * pose), fill="#f1ede6", stroke=k, stroke_width=2.5)
    blush(d, -8, -8 + bob, 4)
    return d


def cat(pose):
    d = Drawing()
    c = "#ffab4a"
    k = ink(c)
    bob = 2 * pose
    fill = d.linear([(0, lighten(c, 0.2)), (1, c)])
    d.curve([(26, 4 + bob), (42, 0 + bob), (44, -14 + bob - 3 * pose)], stroke=k, stroke_width=9)
    d.curve([(26, 4 + bob), (42, 0 + bob), (44, -14 + bob - 3 * pose)], stroke=c, stroke_width=5)
    _paddles(d, pose, [(-2, 16 + bob, 1.6), (20, 16 + bob, 1.4)], c, k, 12, 9)
    d.ellipse(10, 6 + bob, 22, 15, fill=fill, stroke=k, stroke_width=3)
    for x in (6, 14, 22):
        d.line([(x, -8 + bob), (x - 2, 0 + bob)], stroke=darken(c, 0.2), stroke_width=3)
    hx, hy = -16, -6 + bob
    for side in (-1, 1):
        d.poly(
            [(hx + side * 13 - 4, hy - 11), (hx + side * 15, hy - 24), (hx + side * 5, hy - 15)],
            fill=c,
            stroke=k,
            stroke_width=2.5,
        )
    d.circle(hx, hy, 16, fill=fill, stroke=k, stroke_width=3)
    d.ellipse(hx - 2, hy + 7, 8, 5, fill="#fff3e0")
    eye(d, hx - 8, hy - 2, 5, sw=2)
    eye(d, hx + 5, hy - 2, 5, sw=2)
    d.poly([(hx - 4, hy + 4), (hx, hy + 4), (hx - 2, hy + 7)], fill="#ff7a9c")
    for dy in (0, 4):
        d.line([(hx - 10, hy + 6 + dy), (hx - 22, hy + 4 + dy * 1.5)], stroke=k, stroke_width=1.2)
        d.line([(hx + 6, hy + 6 + dy), (hx + 16, hy + 4 + dy * 1.5)], stroke=k, stroke_width=1.2)
    # the round diving helmet
    d.circle(hx, hy - 1, 24, fill=GLASS, fill_opacity=0.3, stroke="#5d8fc4", stroke_width=3.5)
    d.curve(
        [(hx - 16, hy - 12), (hx - 8, hy - 20), (hx + 2, hy - 22)], stroke="#ffffff", stroke_width=4, stroke_opacity=0.8
    )
    d.path(
        geom.smooth([(hx - 8, hy + 22), (hx + 6, hy + 24), (hx + 18, hy + 16)], closed=False),
        stroke="#8a96a8",
        stroke_width=6,
    )
    return d


def dog(pose):
    d = Drawing()
    c = "#e9c48f"
    k = ink(c)
    bob = 2 * pose
    fill = d.linear([(0, lighten(c, 0.25)), (1, c)])
    d.path(leaf((28, 0 + bob), 14, 8, -0.6 - 0.4 * pose), fill=c, stroke=k, stroke_width=2.5)
    _paddles(d, pose, [(-4, 16 + bob, 1.6), (20, 16 + bob, 1.4)], c, k, 12, 9)
    d.ellipse(10, 6 + bob, 22, 15, fill=fill, stroke=k, stroke_width=3)
    d.ellipse(16, 0 + bob, 7, 5, fill="#b07a45")
    # the swim ring round its middle
    d.ellipse(8, 8 + bob, 10, 17, fill="none", stroke="#a3162a", stroke_width=10)
    d.ellipse(8, 8 + bob, 10, 17, fill="none", stroke="#ff4d5e", stroke_width=7)
    for a in (0.6, 2.2, 3.9, 5.5):
        p = (8 + 10 * math.cos(a), 8 + bob + 17 * math.sin(a))
        q = (8 + 10 * math.cos(a + 0.5), 8 + bob + 17 * math.sin(a + 0.5))
        d.line([p, q], stroke="#ffffff", stroke_width=6)
    hx, hy = -16, -6 + bob
    d.circle(hx, hy, 16, fill=fill, stroke=k, stroke_width=3)
    d.ellipse(hx - 9, hy + 6, 9, 7, fill="#fff3e0", stroke=k, stroke_width=2)
    d.ellipse(hx - 15, hy + 3, 4, 3, fill="#2b1d14")
    d.path(leaf((hx - 10, hy + 11), 7, 6, 1.7), fill="#ff7a9c", stroke=k, stroke_width=1.5)
    eye(d, hx - 7, hy - 4, 5, sw=2)
    eye(d, hx + 5, hy - 5, 5, sw=2)
    d.path(leaf((hx + 8, hy - 12), 18, 11, 1.9 - 0.25 * pose), fill="#9c6a3c", stroke=k, stroke_width=2.5)
    blush(d, hx + 6, hy + 6, 3.5)
    return d


def pig(pose):
    d = Drawing()
    c = "#ffa9c2"
    k = ink(c)
    bob = 2 * pose
    fill = d.linear([(0, lighten(c, 0.25)), (1, c)])
    d.curve([(30, 0 + bob), (38, -6 + bob), (34, -10 + bob), (38, -14 + bob - 2 * pose)], stroke=k, stroke_width=3)
    for i, (x, y, a) in enumerate([(-2, 18 + bob, 1.6), (22, 18 + bob, 1.3)]):
        swing = 0.5 if (pose + i) % 2 == 0 else -0.3
        d.path(leaf((x, y), 16, 12, a + swing), fill="#3aa0ff", stroke="#1f4f8f", stroke_width=2.5)
    d.ellipse(8, 5 + bob, 26, 18, fill=fill, stroke=k, stroke_width=3)
    hx, hy = -17, -6 + bob
    for side in (-1, 1):
        d.poly(
            [(hx + side * 10 - 3, hy - 12), (hx + side * 14, hy - 22), (hx + side * 14 + 4, hy - 8)],
            fill=c,
            stroke=k,
            stroke_width=2.5,
        )
    d.circle(hx, hy, 16, fill=fill, stroke=k, stroke_width=3)
    d.ellipse(hx - 14, hy + 4, 6, 7, fill="#ff8fb0", stroke=k, stroke_width=2.5)
    d.ellipse(hx - 15, hy + 2, 1.4, 2, fill=k)
    d.ellipse(hx - 13, hy + 6, 1.4, 2, fill=k)
    eye(d, hx - 2, hy - 5, 5, sw=2)
    _goggles(d, hx - 2, hy - 5, 8, (hx + 14, hy - 9))
    _snorkel(d, (hx - 6, hy + 10), (hx + 10, hy - 30))
    blush(d, hx + 6, hy + 6, 3.5)
    return d


def penguin(pose):
    d = Drawing()
    k = "#141a2b"
    bob = 2 * pose
    _paddles(d, pose, [(22, 14 + bob, 0.6), (26, 10 + bob, 0.3)], "#ff9a1f", "#7a3d00", 10, 8)
    d.blob(
        [
            (-30, -4 + bob),
            (-16, -18 + bob),
            (10, -16 + bob),
            (30, -4 + bob),
            (26, 10 + bob),
            (0, 18 + bob),
            (-24, 10 + bob),
        ],
        fill=d.linear([(0, "#3a4560"), (1, "#1f2636")]),
        stroke=k,
        stroke_width=3,
    )
    d.blob(
        [(-26, 4 + bob), (-8, 4 + bob), (16, 6 + bob), (22, 10 + bob), (0, 16 + bob), (-20, 12 + bob)], fill="#ffffff"
    )
    d.blob([(-26, -10 + bob), (-20, -16 + bob), (-12, -10 + bob), (-16, -2 + bob), (-24, -2 + bob)], fill="#ffffff")
    d.poly([(-30, -6 + bob), (-42, -2 + bob), (-30, 1 + bob)], fill="#ffa726", stroke="#7a3d00", stroke_width=2.2)
    eye(d, -20, -9 + bob, 4.5, sw=1.8)
    _goggles(d, -20, -9 + bob, 7, (-4, -14 + bob), "#ffcc00")
    d.path(leaf((0, 0 + bob), 24, 11, 0.5 + 0.6 * pose), fill="#2a3247", stroke=k, stroke_width=2.5)
    blush(d, -14, -2 + bob, 3)
    return d


def otter(pose):
    d = Drawing()
    c = "#9c6b43"
    k = ink(c)
    bob = 2 * pose
    fill = d.linear([(0, lighten(c, 0.15)), (1, darken(c, 0.05))])
    tail = [(20, 4 + bob), (34, 4 + bob - 2 * pose), (46, 0 + bob - 4 * pose)]
    d.path(tube(tail, 12, 5), fill=c, stroke=k, stroke_width=2.5)
    _paddles(d, pose, [(12, 12 + bob, 1.2), (22, 10 + bob, 0.9)], c, k, 10, 8)
    d.ellipse(4, 2 + bob, 24, 13, fill=fill, stroke=k, stroke_width=3)
    d.ellipse(0, 8 + bob, 16, 5, fill="#d9b48c")
    hx, hy = -20, -6 + bob
    for side in (-1, 1):
        d.circle(hx + side * 9, hy - 11, 4, fill=c, stroke=k, stroke_width=2.2)
    d.circle(hx, hy, 14, fill=fill, stroke=k, stroke_width=3)
    d.ellipse(hx - 4, hy + 5, 9, 6.5, fill="#f2dcc0")
    d.ellipse(hx - 7, hy + 2, 3.2, 2.4, fill="#2b1d14")
    for dy in (0, 3):
        d.line([(hx - 7, hy + 5 + dy), (hx - 20, hy + 3 + dy * 2)], stroke=k, stroke_width=1.2)
    eye(d, hx - 5, hy - 4, 4.5, sw=1.8)
    eye(d, hx + 6, hy - 5, 4.5, sw=1.8)
    # a clam held in its front paws
    sx, sy = hx + 2, hy + 18
    d.blob(
        [(sx - 9, sy), (sx - 5, sy - 6), (sx + 5, sy - 6), (sx + 9, sy), (sx, sy + 6)],
        corners=(0, 3),
        fill="#ffd1dc",
        stroke="#a0526b",
        stroke_width=2,
    )
    for x in (-4, 0, 4):
        d.line([(sx + x * 0.5, sy + 4), (sx + x, sy - 4)], stroke="#a0526b", stroke_width=1.2)
    for side in (-1, 1):
        d.circle(sx + side * 8, sy - 2, 4, fill=c, stroke=k, stroke_width=2)
    blush(d, hx + 7, hy + 5, 3)
    return d


PETS = {"chicken": chicken, "cat": cat, "dog": dog, "pig": pig, "penguin": penguin, "otter": otter}


def pet(key):
    if key not in PETS:
        raise SystemExit(f"sea_art: no design for pet {key}")
    return [PETS[key](pose) for pose in (0, 1)]


def _turtle(pose):
    d = Drawing()
    skin = "#7cc96b"
    k = ink("#4f8a3f")
    shell = "#8a6a3a"
    flap = 1 if pose else -1
    skin_fill = d.linear([(0, lighten(skin, 0.2)), (1, skin)])
    # far flippers behind the shell, near ones in front
    d.path(leaf((-30, 6), 54, 24, math.pi - 0.9 - 0.45 * flap), fill=darken(skin, 0.1), stroke=k, stroke_width=3.5)
    d.path(leaf((44, 16), 26, 14, 0.7 - 0.3 * flap), fill=darken(skin, 0.1), stroke=k, stroke_width=3)
    d.path(tube([(50, 8), (62, 10), (70, 16)], 12, 4), fill=skin_fill, stroke=k, stroke_width=3)
    hx, hy = -74, -4 + 2 * flap
    d.path(tube([(-40, 4), (-56, 0), (hx + 8, hy)], 22, 24, cap=False), fill=skin_fill, stroke=k, stroke_width=3.5)
    d.ellipse(hx, hy, 22, 18, fill=skin_fill, stroke=k, stroke_width=3.5)
    for x, y in ((hx + 8, hy - 10), (hx + 14, hy - 2), (hx + 2, hy - 14)):
        d.circle(x, y, 2.6, fill="#5aa64a")
    eye(d, hx - 6, hy - 4, 8, sw=2.6)
    smile(d, hx - 12, hy + 8, 10, k, 2.5)
    blush(d, hx + 2, hy + 8, 4)
    # the shell: a dome with plates
    d.blob(
        [(-52, 12), (-40, -22), (0, -36), (40, -26), (58, 6), (40, 20), (0, 24), (-36, 22)],
        fill=d.linear([(0, "#b08a4c"), (1, shell)]),
        stroke="#4a3416",
        stroke_width=4,
    )
    d.blob(
        [(-50, 12), (0, 18), (56, 8), (40, 24), (0, 28), (-36, 26)], fill="#e8d9a0", stroke="#4a3416", stroke_width=3
    )
    plates = [
        [(-30, -2), (-24, -20), (-6, -24), (-2, -6), (-16, 6)],
        [(2, -6), (6, -26), (26, -22), (30, -4), (16, 6)],
        [(-44, 8), (-36, -10), (-28, 2)],
        [(34, 0), (40, -16), (50, 4)],
        [(-12, 10), (-2, 0), (12, 10)],
    ]
    for p in plates:
        d.blob(p, tension=0.7, fill="#c9a45e", stroke="#6b4e22", stroke_width=2.5)
    # a little gift riding on the shell: the turtle's reward
    bx, by = 4, -43
    d.poly(
        [(bx - 16, by - 10), (bx + 16, by - 10), (bx + 16, by + 12), (bx - 16, by + 12)],
        fill="#ff5c7a",
        stroke="#8c1c3a",
        stroke_width=3,
    )
    d.poly([(bx - 4, by - 10), (bx + 4, by - 10), (bx + 4, by + 12), (bx - 4, by + 12)], fill="#ffd23f")
    d.blob(
        [(bx, by - 10), (bx - 12, by - 22), (bx - 14, by - 12)],
        corners=(0,),
        fill="#ffd23f",
        stroke="#a07800",
        stroke_width=2.5,
    )
    d.blob(
        [(bx, by - 10), (bx + 12, by - 22), (bx + 14, by - 12)],
        corners=(0,),
        fill="#ffd23f",
        stroke="#a07800",
        stroke_width=2.5,
    )
    d.poly(
        [(bx - 16, by - 10), (bx + 16, by - 10), (bx + 16, by + 12), (bx - 16, by + 12)],
        fill="none",
        stroke="#8c1c3a",
        stroke_width=3,
    )
    d.curve([(-30, -20), (-10, -34), (14, -34)], stroke="#ffffff", stroke_width=4, stroke_opacity=0.4)
    d.path(leaf((-24, 16), 50, 22, math.pi - 1.4 + 0.5 * flap), fill=skin_fill, stroke=k, stroke_width=3.5)
    return d


def turtle():
    return [_turtle(pose).scaled(1.15) for pose in (0, 1)]
