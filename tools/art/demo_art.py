#!/usr/bin/env python3
"""Writes the demo scene's sprites as SVG files into data/Img/Demo.

Run from the repository root: python3 tools/art/demo_art.py
"""
import pathlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "data" / "Img" / "Demo"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def squid_body():
    return svg(120, 150, """
<defs><linearGradient id="m" x1="0" y1="0" x2="1" y2="0">
<stop offset="0" stop-color="#e86a8a"/><stop offset="1" stop-color="#c2406a"/></linearGradient></defs>
<path d="M60 4 C100 30 112 80 104 118 C98 140 22 140 16 118 C8 80 20 30 60 4 Z"
 fill="url(#m)" stroke="#7a1f3d" stroke-width="4"/>
<path d="M60 14 C82 34 90 62 88 84" fill="none" stroke="#f7a3b8" stroke-width="6" stroke-linecap="round"/>
<circle cx="42" cy="104" r="13" fill="#fff"/><circle cx="78" cy="104" r="13" fill="#fff"/>
<circle cx="44" cy="107" r="6" fill="#222"/><circle cx="80" cy="107" r="6" fill="#222"/>
<circle cx="46" cy="104" r="2" fill="#fff"/><circle cx="82" cy="104" r="2" fill="#fff"/>""")


def chain_unit():
    return svg(32, 32, '<circle cx="16" cy="16" r="13" fill="#d4557a" stroke="#7a1f3d" stroke-width="3"/>')


def fish(color, stripe):
    return svg(120, 70, f"""
<path d="M10 35 C30 5 80 5 95 35 C80 65 30 65 10 35 Z" fill="{color}" stroke="#1d3557" stroke-width="3"/>
<path d="M92 35 L118 12 L112 35 L118 58 Z" fill="{color}" stroke="#1d3557" stroke-width="3"/>
<path d="M48 12 C52 30 52 40 48 58" fill="none" stroke="{stripe}" stroke-width="6"/>
<circle cx="28" cy="30" r="6" fill="#fff"/><circle cx="27" cy="30" r="3" fill="#111"/>""")


def rock():
    return svg(160, 90, """
<path d="M6 88 C10 40 40 14 80 12 C122 10 150 44 156 88 Z" fill="#5c6b7a" stroke="#2f3a45" stroke-width="4"/>
<path d="M40 40 C60 28 84 26 100 32" fill="none" stroke="#8594a3" stroke-width="6" stroke-linecap="round"/>""")


def weed():
    return svg(60, 200, """
<path d="M30 198 C5 160 55 130 28 96 C5 66 50 40 30 4" fill="none" stroke="#2f9e62" stroke-width="12" stroke-linecap="round"/>
<path d="M30 198 C50 170 15 140 36 110" fill="none" stroke="#45c27e" stroke-width="8" stroke-linecap="round"/>""")


def floor():
    return svg(400, 100, """
<path d="M0 30 C60 10 120 40 200 24 C280 8 340 36 400 22 L400 100 L0 100 Z" fill="#c9b27c" stroke="#8d7640" stroke-width="4"/>
<circle cx="60" cy="60" r="6" fill="#b39a60"/><circle cx="250" cy="70" r="8" fill="#b39a60"/>""")


def bubble():
    return svg(40, 40, '<circle cx="20" cy="20" r="16" fill="#bfe9ff" fill-opacity="0.35" stroke="#e8f8ff" stroke-width="3"/>'
               '<circle cx="14" cy="13" r="4" fill="#ffffff"/>')


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    files = {
        "squid_body": squid_body(), "chain_unit": chain_unit(),
        "fish_yellow": fish("#ffd166", "#f4a261"), "fish_blue": fish("#74c0fc", "#4dabf7"),
        "rock": rock(), "weed": weed(), "floor": floor(), "bubble": bubble(),
    }
    for name, text in files.items():
        (OUT / f"{name}.svg").write_text(text)


if __name__ == "__main__":
    main()
