#!/usr/bin/env python3
"""Rasterises every sprite of data/Img/UI into one labelled contact sheet, so the
interface art can be looked at in one picture. Sliced frames (the borders in ui_art's
SLICES) are also shown stretched to twice their width and height through a nine-slice
cut, to check that their corners and rims survive stretching.

Needs rsvg-convert (Debian: librsvg2-bin) and ImageMagick's montage and convert.
Run from the repository root: python3 tools/art/ui_sheet.py [out.png]
"""
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from ui_art import OUT, SLICES  # noqa: E402

SKIP = {"cover", "title"}  # full-screen art, too big for the sheet


def run(*args):
    subprocess.run(args, check=True)


def nine_slice(png, border, dest):
    """The image stretched to twice its size with its border kept, like the game does."""
    out = subprocess.run(["identify", "-format", "%w %h", png], check=True,
                         capture_output=True, text=True).stdout.split()
    w, h = int(out[0]), int(out[1])
    b, mw, mh = border, w - 2 * border, h - 2 * border
    # Pills have no middle across their height: they only ever stretch along it.
    W, H = (2 * w if mw > 0 else w), (2 * h if mh > 0 else h)
    nw, nh = W - 2 * b, H - 2 * b
    cmd = ["convert", "-size", f"{W}x{H}", "xc:none"]
    for (sx, sw, dx, dw) in ((0, b, 0, b), (b, mw, b, nw), (w - b, b, W - b, b)):
        for (sy, sh, dy, dh) in ((0, b, 0, b), (b, mh, b, nh), (h - b, b, H - b, b)):
            cmd += ["(", png, "-crop", f"{sw}x{sh}+{sx}+{sy}", "+repage", "-resize",
                    f"{dw}x{dh}!", ")", "-geometry", f"+{dx}+{dy}", "-composite"]
    run(*cmd, dest)


def main():
    dest = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/ui_sheet.png")
    with tempfile.TemporaryDirectory() as tmp:
        tiles = []
        for svg in sorted(OUT.glob("*.svg")):
            if svg.stem in SKIP:
                continue
            png = f"{tmp}/{svg.stem}.png"
            run("rsvg-convert", str(svg), "-o", png)
            tiles.append(png)
            if svg.stem in SLICES:
                wide = f"{tmp}/{svg.stem}~sliced.png"
                nine_slice(png, SLICES[svg.stem], wide)
                tiles.append(wide)
        run("montage", "-font", "DejaVu-Sans", "-label", "%t", "-pointsize", "14", "-fill", "white", *tiles,
            "-tile", "8x", "-geometry", "256x256>+10+10", "-background", "#2a8fc0", str(dest))
    print(f"wrote {dest}")


if __name__ == "__main__":
    main()
