#!/usr/bin/env python3
"""How much of each screenshot is sky, sand or rock rather than water, by pixel colour:
pale blue is sky, yellow-brown sand, brown or grey rock. The interface's pale parts count
as sky, so the water share it prints is a lower bound.

Usage: tools/capture/dry_share.py SHOT.png..."""
import subprocess, sys
def share(path):
    w, h = map(int, subprocess.check_output(["identify", "-format", "%w %h", path]).split())
    raw = subprocess.check_output(["convert", path, "-depth", "8", "rgb:-"])
    sky = sand = rock = 0
    n = w * h
    for i in range(0, len(raw), 3):
        r, g, b = raw[i], raw[i + 1], raw[i + 2]
        if r > 170 and g > 205 and b > 225 and b - r < 60:          # pale sky
            sky += 1
        elif r > g > b and r - b > 45 and r > 120:                     # sand
            sand += 1
        elif r >= g >= b and r - b > 12 and r < 150:                   # brown rock
            rock += 1
        elif abs(r - g) < 14 and abs(g - b) < 18 and 50 < r < 175:     # grey boulders
            rock += 1
    return sky / n, sand / n, rock / n
for p in sys.argv[1:]:
    s, d, k = share(p)
    print(f"{p}: sky {s:.1%} sand {d:.1%} rock {k:.1%} -> water at least {1 - s - d - k:.1%}")
