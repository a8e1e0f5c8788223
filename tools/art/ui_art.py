#!/usr/bin/env python3
"""Writes the interface toolkit's sprites as SVG files into data/Img/UI.

Frames (panel, button, row, field, track) are drawn light and neutral so that an image's
colour tints them, and are meant to be drawn sliced: their corners stay fixed and their
middles stretch. The border to slice at is given for each in SLICES below and repeated in
the templates that use them.

Run from the repository root: python3 tools/art/ui_art.py
"""
import math
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from ui import frames, hud, icons, scenes  # noqa: E402
from ui.base import Canvas, Place  # noqa: E402

OUT = pathlib.Path(__file__).resolve().parents[2] / "data" / "Img" / "UI"

# Border (in sprite pixels) that a sliced image of each frame uses.
SLICES = {
    "panel": 48, "button": 40, "row": 30, "field": 30, "track": 22, "card": 36,
    "panel_large": 64, "panel_dialog": 56, "info_card": 36, "day_box_today": 36,
    "day_box_done": 36, "button_primary": 48, "button_secondary": 48, "button_green": 48,
    "button_disabled": 48, "slider_track": 18, "slider_fill": 18, "tab_on": 40,
    "tab_off": 40, "list_row": 40, "list_row_selected": 40, "list_row_locked": 40,
    "bar_frame": 28, "bar_fill_xp": 22, "bar_fill_dna": 22, "bar_glow": 46, "coin_backing": 36,
}


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def rounded(x, y, w, h, r, fill, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" fill="{fill}" {extra}/>'


def panel():
    # A cream card with a soft shadow below and a dark rim.
    return svg(128, 128, "\n".join([
        rounded(2, 6, 124, 120, 44, "#000000", 'fill-opacity="0.25"'),
        rounded(2, 2, 124, 118, 44, "#2b5d73"),
        rounded(8, 8, 112, 104, 38, "#fdf6e6"),
    ]))


def card():
    # A translucent dark card for the heads-up display.
    return svg(96, 96, rounded(0, 0, 96, 96, 36, "#ffffff"))


def button():
    # White with a darker lower band: tinted by the image colour into any button colour.
    return svg(96, 96, "\n".join([
        rounded(0, 6, 96, 90, 36, "#000000", 'fill-opacity="0.28"'),
        rounded(0, 0, 96, 90, 36, "#c8c8c8"),
        rounded(0, 0, 96, 82, 36, "#ffffff"),
        rounded(10, 6, 76, 24, 12, "#ffffff", 'fill-opacity="0.55"'),
    ]))


def row():
    return svg(80, 80, "\n".join([
        rounded(0, 3, 80, 77, 26, "#000000", 'fill-opacity="0.12"'),
        rounded(0, 0, 80, 76, 26, "#ffffff"),
    ]))


def field():
    return svg(80, 80, "\n".join([
        rounded(0, 0, 80, 80, 26, "#7a98a6"),
        rounded(4, 4, 72, 72, 22, "#ffffff"),
    ]))


def track():
    # A pill for slider tracks, slider fills and toggle tracks.
    return svg(64, 48, rounded(0, 0, 64, 48, 24, "#ffffff"))


def knob():
    return svg(80, 80, "\n".join([
        '<circle cx="40" cy="43" r="34" fill="#000000" fill-opacity="0.25"/>',
        '<circle cx="40" cy="40" r="34" fill="#ffffff" stroke="#2b5d73" stroke-width="5"/>',
        '<circle cx="40" cy="40" r="18" fill="#ffb547"/>',
    ]))


def round_button():
    return svg(96, 96, "\n".join([
        '<circle cx="48" cy="51" r="44" fill="#000000" fill-opacity="0.25"/>',
        '<circle cx="48" cy="48" r="44" fill="#ffffff"/>',
    ]))


def icon_close():
    return svg(64, 64, '<path d="M16 16 L48 48 M48 16 L16 48" stroke="#ffffff" stroke-width="10" '
                       'stroke-linecap="round"/>')


def icon_fish():
    return svg(96, 64, """
<path d="M8 32 C24 6 62 6 74 32 C62 58 24 58 8 32 Z" fill="#ffb547" stroke="#8a4b12" stroke-width="4"/>
<path d="M72 32 L92 12 L88 32 L92 52 Z" fill="#ffb547" stroke="#8a4b12" stroke-width="4"/>
<path d="M40 12 C44 26 44 38 40 52" fill="none" stroke="#f08a24" stroke-width="6"/>
<circle cx="24" cy="28" r="5" fill="#ffffff"/><circle cx="23" cy="28" r="2.5" fill="#1b1b1b"/>""")


def joystick_base():
    return svg(300, 300, "\n".join([
        '<circle cx="150" cy="150" r="140" fill="#0b2a3a" fill-opacity="0.35" stroke="#ffffff" '
        'stroke-opacity="0.8" stroke-width="8"/>',
        '<circle cx="150" cy="150" r="96" fill="none" stroke="#ffffff" stroke-opacity="0.3" '
        'stroke-width="4"/>',
    ]))


def joystick_knob():
    return svg(140, 140, "\n".join([
        '<circle cx="70" cy="74" r="62" fill="#000000" fill-opacity="0.25"/>',
        '<circle cx="70" cy="70" r="62" fill="#ffffff" fill-opacity="0.92"/>',
        '<circle cx="70" cy="70" r="40" fill="#d4557a" fill-opacity="0.85"/>',
    ]))


def bezier(p0, p1, p2, p3, t):
    """A point of a cubic Bezier curve."""
    u = 1 - t
    return tuple(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d
                 for a, b, c, d in zip(p0, p1, p2, p3))


def fmt(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def cover():
    # The start-up cover behind the title: open water brightening towards the surface,
    # light shafts, drifting bubbles and a dark reef along the bottom. Seeded: every run
    # writes the same bytes.
    rnd = random.Random(7)
    w, h = 540, 960
    parts = [
        '<defs><linearGradient id="sea" x1="0%" y1="0%" x2="0%" y2="100%">'
        '<stop offset="0" stop-color="#6fd0ee"/><stop offset="0.45" stop-color="#2a8fc0"/>'
        '<stop offset="1" stop-color="#0c3553"/></linearGradient>'
        '<radialGradient id="glow" cx="50%" cy="0%" r="80%">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.45"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>'
        '<linearGradient id="ray" x1="0%" y1="0%" x2="0%" y2="100%">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.14"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient></defs>',
        f'<path d="M0 0 L{w} 0 L{w} {h} L0 {h} Z" fill="url(#sea)"/>',
        f'<path d="M0 0 L{w} 0 L{w} {h * 0.6:.0f} L0 {h * 0.6:.0f} Z" fill="url(#glow)"/>',
    ]
    for x in (40, 170, 300, 430):
        top = x + rnd.randint(-10, 10)
        parts.append(f'<path d="M{top} 0 L{top + 46} 0 L{top - 60} {h * 0.75:.0f} '
                     f'L{top - 150} {h * 0.75:.0f} Z" fill="url(#ray)"/>')
    for _ in range(46):
        x, y, r = rnd.uniform(10, w - 10), rnd.uniform(40, h - 140), rnd.choice((2, 3, 4, 6, 9))
        parts.append(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{r}" fill="#ffffff" '
                     f'fill-opacity="0.12" stroke="#ffffff" stroke-opacity="0.35" '
                     f'stroke-width="1.5"/>')
    # The reef: two rows of rounded humps, the nearer one darker.
    for base, colour, step in ((h - 120, "#16506e", 70), (h - 70, "#0b2a3a", 90)):
        d = f"M0 {h} L0 {base}"
        x = 0
        while x < w:
            nx = x + step + rnd.randint(-15, 15)
            peak = base - rnd.randint(20, 55)
            d += f" Q{fmt((x + nx) / 2)} {peak} {fmt(nx)} {base}"
            x = nx
        parts.append(f'<path d="{d} L{w} {h} Z" fill="{colour}"/>')
    for x in (60, 128, 410, 470):
        hgt = rnd.randint(90, 150)
        parts.append(f'<path d="M{x} {h - 60} C{x - 24} {h - 60 - hgt * 0.4:.0f} {x + 24} '
                     f'{h - 60 - hgt * 0.7:.0f} {x} {h - 60 - hgt}" fill="none" stroke="#0b2a3a" '
                     f'stroke-width="12" stroke-linecap="round"/>')
    return svg(w, h, "\n".join(parts))


def title():
    # The title art: a tier-one squid waving its tentacles inside a glow of bubbles, over a
    # ribbon that the scene writes the game's name on (SVG here carries no text).
    body, shade, rim, suck = "#ffaac2", "#ff86a8", "#482d3d", "#ffe1ea"
    parts = [
        '<defs><radialGradient id="halo" cx="50%" cy="50%" r="50%">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.5"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>'
        f'<linearGradient id="mantle" x1="0%" y1="0%" x2="100%" y2="30%">'
        f'<stop offset="0" stop-color="{body}"/><stop offset="0.6" stop-color="{shade}"/>'
        f'<stop offset="1" stop-color="#e07694"/></linearGradient>'
        '<linearGradient id="ribbon" x1="0%" y1="0%" x2="0%" y2="100%">'
        '<stop offset="0" stop-color="#ffc766"/><stop offset="1" stop-color="#f59a2a"/>'
        '</linearGradient></defs>',
        '<circle cx="300" cy="300" r="290" fill="url(#halo)"/>',
    ]
    for a in range(0, 360, 30):
        r = 262 + (a % 60) * 0.2
        x, y = 300 + r * math.cos(math.radians(a)), 300 + r * math.sin(math.radians(a))
        parts.append(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{9 if a % 60 else 14}" '
                     f'fill="#ffffff" fill-opacity="0.25" stroke="#ffffff" '
                     f'stroke-opacity="0.7" stroke-width="3"/>')
    # Eight tentacles from under the mantle, curling outwards, the outer ones higher.
    for i in range(8):
        side = -1 if i < 4 else 1
        k = i if i < 4 else 7 - i  # 0 outermost ... 3 innermost
        root = (300 + side * (30 + 22 * (3 - k)), 400)
        reach = 150 + 30 * k
        tip = (300 + side * (70 + 50 * (3 - k)), 400 + reach)
        c1 = (root[0] + side * 10, root[1] + reach * 0.5)
        c2 = (tip[0] + side * 50, tip[1] - 10)
        curl = (tip[0] + side * 30, tip[1] - 60)
        d = (f"M{fmt(root[0])} {fmt(root[1])} C{fmt(c1[0])} {fmt(c1[1])} {fmt(c2[0])} "
             f"{fmt(c2[1])} {fmt(tip[0])} {fmt(tip[1])} Q{fmt(tip[0] - side * 30)} "
             f"{fmt(tip[1] - 40)} {fmt(curl[0])} {fmt(curl[1])}")
        parts.append(f'<path d="{d}" fill="none" stroke="{rim}" stroke-width="{40 - 3 * k}" '
                     'stroke-linecap="round" stroke-linejoin="round"/>')
        parts.append(f'<path d="{d}" fill="none" stroke="{shade}" stroke-width="{32 - 3 * k}" '
                     'stroke-linecap="round" stroke-linejoin="round"/>')
        for t in (0.35, 0.55, 0.72, 0.86):
            x, y = bezier(root, c1, c2, tip, t)
            parts.append(f'<circle cx="{fmt(x - side * 5)}" cy="{fmt(y)}" r="{fmt(6 - 3 * t)}" '
                         f'fill="{suck}"/>')
    # Fins, then the mantle pointing up, with its shine.
    for side in (-1, 1):
        parts.append(f'<path d="M{300 + side * 40} 110 C{300 + side * 140} 90 {300 + side * 200} '
                     f'150 {300 + side * 190} 200 C{300 + side * 170} 230 {300 + side * 120} 230 '
                     f'{300 + side * 90} 230 Z" fill="{shade}" stroke="{rim}" stroke-width="9" '
                     'stroke-linejoin="round"/>')
    parts.append('<path d="M300 40 C360 90 410 160 430 240 C450 320 440 400 400 430 '
                 'C360 455 240 455 200 430 C160 400 150 320 170 240 C190 160 240 90 300 40 Z" '
                 f'fill="url(#mantle)" stroke="{rim}" stroke-width="10" stroke-linejoin="round"/>')
    parts.append('<path d="M215 300 C215 230 235 170 275 110" fill="none" stroke="#ffffff" '
                 'stroke-width="16" stroke-opacity="0.5" stroke-linecap="round"/>')
    for spot in ((330, 150, 12), (360, 205, 9), (318, 215, 7)):
        parts.append(f'<circle cx="{spot[0]}" cy="{spot[1]}" r="{spot[2]}" fill="#ffffff" '
                     'fill-opacity="0.45"/>')
    # Big eyes with a shine, rosy cheeks and a small smile.
    for x in (248, 352):
        parts.append(f'<circle cx="{x}" cy="335" r="44" fill="#ffffff" stroke="#1a2238" '
                     'stroke-width="8"/>')
        parts.append(f'<circle cx="{x + 4}" cy="342" r="26" fill="#2d1b4e"/>')
        parts.append(f'<circle cx="{x + 4}" cy="342" r="16" fill="#141414"/>')
        parts.append(f'<circle cx="{x - 6}" cy="328" r="10" fill="#ffffff"/>')
        parts.append(f'<circle cx="{x + 14}" cy="354" r="5" fill="#ffffff"/>')
    for x in (200, 400):
        parts.append(f'<ellipse cx="{x}" cy="392" rx="22" ry="12" fill="#ff5f8f" '
                     'fill-opacity="0.45"/>')
    parts.append(f'<path d="M282 400 Q300 420 318 400" fill="none" stroke="{rim}" '
                 'stroke-width="8" stroke-linecap="round"/>')
    # The ribbon: a gently bowed band with folded tails behind its ends.
    for side in (-1, 1):
        x0 = 300 + side * 250
        parts.append(f'<path d="M{x0} 612 L{x0 + side * 45} 612 L{x0 + side * 25} 648 '
                     f'L{x0 + side * 45} 690 L{x0 - side * 10} 690 Z" fill="#d97a12" '
                     'stroke="#6b3208" stroke-width="7" stroke-linejoin="round"/>')
    parts.append('<path d="M40 600 Q300 570 560 600 L560 682 Q300 652 40 682 Z" '
                 'fill="url(#ribbon)" stroke="#6b3208" stroke-width="8" stroke-linejoin="round"/>')
    parts.append('<path d="M60 612 Q300 584 540 612" fill="none" stroke="#fff1c9" '
                 'stroke-width="5" stroke-opacity="0.7" stroke-linecap="round"/>')
    return svg(600, 720, "\n".join(parts))


SPRITES = {
    "panel": panel, "card": card, "button": button, "row": row, "field": field,
    "track": track, "knob": knob, "round_button": round_button, "icon_close": icon_close,
    "icon_fish": icon_fish, "joystick_base": joystick_base, "joystick_knob": joystick_knob,
    "cover": cover, "title": title,
}


def icon_sprite(draw):
    c = Canvas(96, 96)
    draw(Place(c, 48, 48))
    return c.svg()


for _name, _draw in icons.ICONS.items():
    SPRITES[f"icon_{_name}"] = lambda d=_draw: icon_sprite(d)
SPRITES.update(frames.FRAMES)
SPRITES.update(hud.HUD)
SPRITES.update(scenes.SCENES)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, make in SPRITES.items():
        (OUT / f"{name}.svg").write_text(make())
    # The borders again as data, for the interface code and the tests to read.
    rows = ",\n".join(f'  "{k}": {v}' for k, v in sorted(SLICES.items()))
    (OUT / "slices.json").write_text("{\n" + rows + "\n}\n")
    print(f"wrote {len(SPRITES)} sprites to {OUT}")


if __name__ == "__main__":
    main()
