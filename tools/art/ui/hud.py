"""The heads-up display's pieces: the level and DNA bars, the coin counter's backing,
the boost button and its running mark, and the three buff badges."""
import math

from . import icons
from .base import RIM, SHADOW, Canvas, Place, ink, lighten


def bar_frame():
    # A navy pill with a sunk groove; a fill is laid in it 6 px in from every edge.
    c = Canvas(160, 60)
    c.rect(1, 1, 158, 58, 28, f'fill="{RIM}" stroke="#0b2a3a" stroke-width="2"')
    c.rect(6, 6, 148, 48, 22, f'fill="{c.linear([(0, "#06161f"), (1, "#183f52")])}"')
    return c.svg()


def _fill(top, bottom):
    c = Canvas(96, 48)
    c.rect(0, 0, 96, 48, 22, f'fill="{c.linear([(0, top), (0.55, bottom), (1, ink(bottom))])}"')
    c.rect(12, 5, 72, 10, 5, 'fill="#ffffff" fill-opacity="0.5"')
    return c.svg()


def bar_fill_xp():
    return _fill("#d8ff7a", "#5cc93a")


def bar_fill_dna():
    return _fill("#ffa8e0", "#c24cff")


def bar_glow():
    # A soft pink-violet halo laid round the DNA bar while breeding is ready: rounded
    # rings, fainter outwards, so sliced and stretched it stays soft at every length.
    c = Canvas(200, 100)
    rings = 9
    for i in range(rings):
        inset = i * 3
        c.rect(inset, inset, 200 - 2 * inset, 100 - 2 * inset, 48 - inset,
               f'fill="#ff9cf0" fill-opacity="{0.06 + 0.03 * i:.2f}"')
    return c.svg()


def sparkle():
    # A twinkle for an unlock or an upgrade: a four-point star of light in a soft glow,
    # white at its heart so it reads over any row.
    c = Canvas(64, 64)
    glow = c.radial([(0, "#fffbe0", 0.95), (0.5, "#ffe88a", 0.45), (1, "#ffd23f", 0)])
    c.add(f'<circle cx="32" cy="32" r="31" fill="{glow}"/>')
    pts = []
    for i in range(8):
        a = -math.pi / 2 + i * math.pi / 4
        r = 29 if i % 2 == 0 else 7
        pts.append(f"{32 + r * math.cos(a):.1f} {32 + r * math.sin(a):.1f}")
    fill = c.linear([(0, "#ffffff"), (1, "#fff0a0")])
    c.add(f'<path d="M{" L".join(pts)} Z" fill="{fill}" stroke="#f2a900" stroke-width="2" '
          'stroke-linejoin="round"/>')
    return c.svg()


def dna_ready():
    # The mark at the DNA bar's end when a gene can be used: a gold star in a glow.
    c = Canvas(80, 80)
    glow = c.radial([(0, "#fff6a0", 0.9), (1, "#ffe066", 0)])
    c.add(f'<circle cx="40" cy="40" r="39" fill="{glow}"/>')
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 30 if i % 2 == 0 else 13
        pts.append(f"{40 + r * math.cos(a):.1f} {41 + r * math.sin(a):.1f}")
    c.add(f'<path d="M{" L".join(pts)} Z" fill="{c.linear([(0, "#fff27a"), (1, "#ffb21f")])}" '
          'stroke="#8a5a00" stroke-width="4" stroke-linejoin="round"/>')
    c.add('<path d="M33 30 L38 22" fill="none" stroke="#ffffff" stroke-width="3" '
          'stroke-linecap="round" stroke-opacity="0.8"/>')
    return c.svg()


def coin_backing():
    # A dark see-through pill that the coin count is written on; the coin icon overlaps
    # its left end.
    c = Canvas(192, 76)
    c.rect(2, 2, 188, 72, 34, 'fill="#0b2a3a" fill-opacity="0.55" stroke="#ffffff" '
           'stroke-opacity="0.5" stroke-width="3"')
    return c.svg()


def _boost_button(ready):
    c = Canvas(176, 176)
    base = "#ff7a3c" if ready else "#8593a0"
    c.add(f'<circle cx="88" cy="94" r="80" {SHADOW}/>')
    if ready:
        halo = c.radial([(0.7, "#fff27a", 0.8), (1, "#fff27a", 0)])
        c.add(f'<circle cx="88" cy="88" r="87" fill="{halo}"/>')
    c.add(f'<circle cx="88" cy="88" r="78" fill="{ink(base)}"/>')
    c.add(f'<circle cx="88" cy="92" r="70" fill="{base}"/>')
    face = c.radial([(0, lighten(base, 0.5)), (1, base)], 0.45, 0.35, 0.7)
    c.add(f'<circle cx="88" cy="86" r="70" fill="{face}"/>')
    c.rect(48, 28, 80, 24, 12, 'fill="#ffffff" fill-opacity="0.4"')
    icons.boost(Place(c, 88, 88, 1.2))
    if not ready:
        # Cooling down: the bolt sinks under a dark veil, so the seconds written on top read.
        c.add('<circle cx="88" cy="88" r="70" fill="#2a333d" fill-opacity="0.72"/>')
    return c.svg()


def boost_button():
    return _boost_button(True)


def boost_button_cooldown():
    return _boost_button(False)


def _badge(colour, draw, scale=0.62, arrow=True):
    # A round badge: the icon on a coloured disc, a green arrow for "more" at its foot.
    c = Canvas(112, 112)
    c.add(f'<circle cx="56" cy="59" r="50" {SHADOW}/>')
    c.add(f'<circle cx="56" cy="56" r="50" fill="{ink(colour)}"/>')
    face = c.radial([(0, lighten(colour, 0.55)), (1, colour)], 0.45, 0.35, 0.7)
    c.add(f'<circle cx="56" cy="56" r="44" fill="{face}"/>')
    draw(Place(c, 54, 52, scale))
    if arrow:
        p = Place(c, 88, 86, 1)
        d = "M0 -16 L14 0 L6 0 L6 12 L-6 12 L-6 0 L-14 0 Z"
        p.path(d, "#4ccf5c", "#ffffff", 8)
        p.path(d, "#4ccf5c", ink("#4ccf5c"), 4)
    return c.svg()


def badge_weight():
    return _badge("#9fd8f0", icons.weight)


def badge_coin():
    return _badge("#ffe7a0", icons.coin)


def badge_speed():
    return _badge("#b8f0ff", icons.speed)


def _running(ray, rim, light, deep, rays, long_rays):
    # A bolt on a disc inside a ring of rays; every other ray reaches farther on the long
    # boost's look, so the two read apart at a glance and not by colour alone.
    c = Canvas(128, 128)
    for i in range(rays):
        a = i * 2 * math.pi / rays
        outer = 62 if (not long_rays or i % 2 == 0) else 54
        x0, y0 = 64 + 46 * math.cos(a), 64 + 46 * math.sin(a)
        x1, y1 = 64 + outer * math.cos(a), 64 + outer * math.sin(a)
        c.add(f'<path d="M{x0:.1f} {y0:.1f} L{x1:.1f} {y1:.1f}" fill="none" stroke="{ray}" '
              'stroke-width="8" stroke-linecap="round" stroke-opacity="0.85"/>')
    c.add(f'<circle cx="64" cy="64" r="44" fill="{rim}"/>')
    face = c.radial([(0, light), (1, deep)], 0.45, 0.35, 0.7)
    c.add(f'<circle cx="64" cy="64" r="38" fill="{face}"/>')
    icons.boost(Place(c, 64, 64, 0.72))
    return c.svg()


def boost_running():
    # Shown while a boost runs: the bolt on a gold disc inside a ring of rays.
    return _running("#ffd23f", "#c96a00", "#fff6b0", "#ffb21f", 12, False)


def icon_ads_buff():
    # The running long boost: the gold disc in a double crown of rays.
    return _running("#ffd23f", "#c96a00", "#fff6b0", "#ffb21f", 16, True)


def icon_noads_buff():
    # The running short boost: the same bolt on a sea-green disc with a plain ring.
    return _running("#8ff0d0", "#1f7a6a", "#d8fff2", "#3cc4a0", 10, False)


HUD = {
    "bar_frame": bar_frame, "bar_fill_xp": bar_fill_xp, "bar_fill_dna": bar_fill_dna,
    "bar_glow": bar_glow,
    "dna_ready": dna_ready, "sparkle": sparkle, "coin_backing": coin_backing,
    "boost_button": boost_button, "boost_button_cooldown": boost_button_cooldown,
    "boost_running": boost_running, "icon_ads_buff": icon_ads_buff,
    "icon_noads_buff": icon_noads_buff,
    "badge_weight": badge_weight, "badge_coin": badge_coin, "badge_speed": badge_speed,
}
