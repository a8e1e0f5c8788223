#!/usr/bin/env python3
"""Writes the interface toolkit's sprites as SVG files into data/Img/UI.

Frames (panel, button, row, field, track) are drawn light and neutral so that an image's
colour tints them, and are meant to be drawn sliced: their corners stay fixed and their
middles stretch. The border to slice at is given for each in SLICES below and repeated in
the templates that use them.

Run from the repository root: python3 tools/art/ui_art.py
"""
import pathlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "data" / "Img" / "UI"

# Border (in sprite pixels) that a sliced image of each frame uses.
SLICES = {"panel": 48, "button": 40, "row": 30, "field": 30, "track": 22, "card": 36}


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


SPRITES = {
    "panel": panel, "card": card, "button": button, "row": row, "field": field,
    "track": track, "knob": knob, "round_button": round_button, "icon_close": icon_close,
    "icon_fish": icon_fish, "joystick_base": joystick_base, "joystick_knob": joystick_knob,
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, make in SPRITES.items():
        (OUT / f"{name}.svg").write_text(make())
    print(f"wrote {len(SPRITES)} sprites to {OUT}")


if __name__ == "__main__":
    main()
