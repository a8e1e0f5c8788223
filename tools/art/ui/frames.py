"""Frames and controls: panels, buttons, toggles, slider, tabs, list rows, day boxes.
Sliced frames keep everything that must not stretch (rounded corners, rims, the lower
lip, the top shine) inside their border, so only flat or smoothly shaded middles stretch.
Their borders are in SLICES (ui_art.py)."""
from .base import ORANGE, RIM, SHADOW, Canvas, Place, ink, lighten


def _frame(w, h, r, rim, body, inset, lip=0, shine=True):
    """A rounded frame: drop shadow, a rim, an optional darker lip under a face, a shine."""
    c = Canvas(w, h)
    c.rect(0, 6, w, h - 6, r, SHADOW)
    c.rect(0, 0, w, h - 6, r, f'fill="{rim}"')
    if lip:
        c.rect(inset, inset, w - 2 * inset, h - 6 - 2 * inset, r - inset,
               f'fill="{body[2]}"')
    face = c.linear([(0, body[0]), (1, body[1])])
    c.rect(inset, inset, w - 2 * inset, h - 6 - 2 * inset - lip, r - inset, f'fill="{face}"')
    if shine:
        c.rect(inset + 10, inset + 5, w - 2 * inset - 20, 14, 7,
               'fill="#ffffff" fill-opacity="0.45"')
    return c


def panel_large():
    # The big panel: a cream sheet in a thick teal rim with a light inner line.
    c = _frame(192, 192, 60, RIM, ("#fffaf0", "#f4e6c6"), 12, shine=False)
    c.rect(18, 18, 156, 150, 44, 'fill="none" stroke="#ffffff" stroke-opacity="0.7" '
           'stroke-width="3"')
    return c.svg()


def panel_dialog():
    # Confirm and message dialogs: a pale sea-glass sheet in a deep blue rim.
    c = _frame(160, 160, 52, "#1a3f6b", ("#f2fbff", "#cfeaf5"), 10, shine=False)
    c.rect(16, 16, 128, 122, 38, 'fill="none" stroke="#ffffff" stroke-opacity="0.8" '
           'stroke-width="3"')
    return c.svg()


def info_card():
    # A light card inside panels (a fish's details, a reward, a day of the calendar).
    return _frame(112, 112, 32, "#7fb6c9", ("#ffffff", "#eaf6fa"), 4, shine=False).svg()


def day_box_today():
    # Today's box of the seven-day calendar: the info card in a warm gold rim.
    return _frame(112, 112, 32, "#f2a900", ("#fffbe6", "#ffeaa8"), 6, shine=False).svg()


def _button(base, rim=None):
    light = lighten(base, 0.35)
    return _frame(160, 128, 44, rim or ink(base), (light, base, ink(base)), 6, lip=10).svg()


def button_primary():
    return _button(ORANGE)


def button_secondary():
    return _button("#3fb4e0")


def button_green():
    return _button("#4ccf5c")


def button_disabled():
    return _button("#a9b6c2")


def _round(w, base, rim):
    c = Canvas(w, w)
    r = w / 2 - 2
    m = w / 2
    c.add(f'<circle cx="{m}" cy="{m + 4}" r="{r - 2}" {SHADOW}/>')
    c.add(f'<circle cx="{m}" cy="{m - 2}" r="{r - 2}" fill="{rim}"/>')
    c.add(f'<circle cx="{m}" cy="{m + 1}" r="{r - 8}" fill="{ink(base)}"/>')
    face = c.linear([(0, lighten(base, 0.45)), (1, base)])
    c.add(f'<circle cx="{m}" cy="{m - 3}" r="{r - 8}" fill="{face}"/>')
    c.rect(m - r * 0.5, m - r * 0.78, r, r * 0.3, r * 0.15, 'fill="#ffffff" fill-opacity="0.45"')
    return c


def button_round():
    # A small round button that an icon is laid on (settings, book, pets, sound ...).
    return _round(112, "#e9f6fb", RIM).svg()


def button_close():
    c = _round(96, "#f0524f", ink("#f0524f"))
    p = Place(c, 48, 45, 0.52)
    d = "M-26 -26 L26 26 M26 -26 L-26 26"
    p.path(d, "none", ink("#f0524f"), 22)
    p.path(d, "none", "#ffffff", 14)
    return c.svg()


def _toggle(on):
    c = Canvas(128, 72)
    base = "#4ccf5c" if on else "#9aa7b3"
    c.rect(0, 6, 128, 64, 32, SHADOW)
    c.rect(0, 2, 128, 64, 32, f'fill="{ink(base)}"')
    c.rect(5, 7, 118, 54, 27, f'fill="{c.linear([(0, ink(base)), (0.35, base), (1, lighten(base, 0.3))])}"')
    # A bar for "on", a ring for "off", on the side the knob leaves free.
    if on:
        c.rect(30, 22, 8, 24, 4, 'fill="#ffffff" fill-opacity="0.9"')
    else:
        c.add('<circle cx="92" cy="34" r="10" fill="none" stroke="#ffffff" '
              'stroke-opacity="0.9" stroke-width="6"/>')
    kx = 94 if on else 34
    c.add(f'<circle cx="{kx}" cy="37" r="26" {SHADOW}/>')
    c.add(f'<circle cx="{kx}" cy="34" r="26" fill="{c.linear([(0, "#ffffff"), (1, "#dfe8ee")])}" '
          f'stroke="{ink(base)}" stroke-width="4"/>')
    return c.svg()


def toggle_on():
    return _toggle(True)


def toggle_off():
    return _toggle(False)


def slider_track():
    # The groove a slider runs in: dark and sunk, its fill laid over it.
    c = Canvas(96, 40)
    c.rect(0, 0, 96, 40, 18, f'fill="{RIM}"')
    c.rect(4, 4, 88, 32, 14, f'fill="{c.linear([(0, "#0e2c3b"), (1, "#2a6680")])}"')
    return c.svg()


def slider_fill():
    c = Canvas(96, 40)
    c.rect(4, 4, 88, 32, 14, f'fill="{c.linear([(0, "#ffd27a"), (1, ORANGE)])}"')
    c.rect(12, 8, 72, 7, 3.5, 'fill="#ffffff" fill-opacity="0.55"')
    return c.svg()


def slider_knob():
    c = Canvas(64, 64)
    c.add(f'<circle cx="32" cy="35" r="27" {SHADOW}/>')
    c.add(f'<circle cx="32" cy="32" r="27" fill="{c.linear([(0, "#ffffff"), (1, "#dde7ee")])}" '
          f'stroke="{RIM}" stroke-width="5"/>')
    c.add(f'<circle cx="32" cy="32" r="12" fill="{ORANGE}" stroke="{ink(ORANGE)}" '
          'stroke-width="3"/>')
    return c.svg()


def _tab(on):
    # Tabs sit on a panel's top edge: rounded on top, open and flat at the bottom.
    c = Canvas(144, 96)
    rim, face = (RIM, ("#fffaf0", "#fffaf0")) if on else ("#174257", ("#5fa9c4", "#3b86a3"))
    c.add(f'<path d="M0 96 L0 32 C0 14 14 0 32 0 L112 0 C130 0 144 14 144 32 L144 96 Z" '
          f'fill="{rim}"/>')
    g = c.linear([(0, face[0]), (1, face[1])])
    c.add(f'<path d="M8 96 L8 34 C8 20 20 8 34 8 L110 8 C124 8 136 20 136 34 L136 96 Z" '
          f'fill="{g}"/>')
    c.rect(24, 14, 96, 10, 5, 'fill="#ffffff" fill-opacity="0.4"')
    return c.svg()


def tab_on():
    return _tab(True)


def tab_off():
    return _tab(False)


def _row(rim, body, inset=5):
    return _frame(192, 120, 36, rim, body, inset, shine=False).svg()


def list_row():
    # A row of the fish book or the pet list.
    return _row("#7fb6c9", ("#ffffff", "#e6f4f9"))


def list_row_selected():
    return _row("#f28a1a", ("#fffbe6", "#ffe7b0"), 7)


def list_row_locked():
    return _row("#6b7b8a", ("#c9d3dc", "#aebbc7"))


def day_box_done():
    # A collected day: the card dimmed. It is sliced, so the check mark (icon_check) is
    # laid over it rather than drawn in, where stretching would bend it.
    return _frame(112, 112, 32, "#7fb6c9", ("#dbeef5", "#c3e0ea"), 4, shine=False).svg()


FRAMES = {
    "panel_large": panel_large, "panel_dialog": panel_dialog, "info_card": info_card,
    "button_primary": button_primary, "button_secondary": button_secondary,
    "button_green": button_green, "button_disabled": button_disabled,
    "button_round": button_round, "button_close": button_close,
    "toggle_on": toggle_on, "toggle_off": toggle_off,
    "slider_track": slider_track, "slider_fill": slider_fill, "slider_knob": slider_knob,
    "tab_on": tab_on, "tab_off": tab_off,
    "list_row": list_row, "list_row_selected": list_row_selected,
    "list_row_locked": list_row_locked,
    "day_box_today": day_box_today, "day_box_done": day_box_done,
}
